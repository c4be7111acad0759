#pragma once

#include "platform/MovieClip.h"
#include "platform/Subscriptions.h"
#include "room/Screen.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>

namespace platform {
class ContentLoader;
class Event;
class MovieButton;
class MovieClip;
class TextField;
} // namespace platform

namespace templates {

// The design the four interactive movie templates share (MultiButton, MultiButton2,
// MultiButton3, MultiContent): a content movie makes up the screen's whole body. Its frame
// labels mark steps (step k is the screen k places after the main screen), the movie stops
// itself where the learner reads or chooses, and the buttons that are direct children of its
// root jump between labels, move to the next or previous screen, submit the assessment or
// report an answer, by their names:
//   - a name containing "instance" (or no name: a button the author left unnamed) plays on;
//   - else a name containing "_" is a tracked button (TrackedButton);
//   - else "stepnext", "stepprevious", "stepsubmit" (any case) or the name of a label.
// The variants differ in the few ways their Variant lists.
class StepMovie : public room::Screen
{
    Q_OBJECT
public:
    // A movie raises this (movie.dispatch("waitOneFrame")) to have its buttons collected again
    // on the next frame tick.
    static constexpr auto WAIT_ONE_FRAME = "waitOneFrame";

    enum class Role { PlayOn, Tracked, Step };
    Q_ENUM(Role)
    static Role identifyButton(const QString &name);

    ~StepMovie() override;

    // One-shot per-frame listener of the movie: collects the buttons again.
    void waitOneFrame(platform::Event &event);

    platform::MovieClip *contentMovie() const { return _contentMovie; }
    const QStringList &contentMovieFrameLabels() const { return _contentMovieFrameLabels; }
    QList<platform::MovieButton *> buttons() const;
    QList<platform::MovieButton *> buttonsClicked() const;

protected:
    struct Variant
    {
        enum class Loading { Kept, NotKept, OwnLoader };
        // The elements that may name the movie; the first present one wins.
        std::array<const char *, 3> movieElements;
        Loading loading;
        // Only labels beginning "step" mark steps (MultiButton); otherwise every label does.
        bool stepLabelsOnly;
        // The pointer event that activates a button ("click", or "rollOver").
        const char *activation;
        // "stepsubmit" submits the assessment.
        bool submits;
        // The template selects the step's screen and reveals it when the movie rests.
        bool selectsScreens;
        // MultiButton2 and 3: buttons are collected once and must all be activated before the
        // room's forward button shows; title, body and pictures hide between steps.
        bool countsVisits;
        // MultiContent: the movie's "content_" boxes get the screen's texts.
        bool fillsTextBoxes;
    };

    StepMovie(const Variant &variant, QQuickItem *parent);
    void onInit() override;
    void onDescribe(QVariantMap &description) const override;
    void onRemoved() override;

    void loadContentMovie();
    void contentMovieCompleteHandler(platform::ContentLoader *loaded);

private:
    void loadFailed(const QString &message);
    void goOnWithoutMovie();
    void fillTextBoxes(platform::MovieClip *movie);
    void collectFrameLabels();
    void watchContentMoviePlayhead();
    void unwatchContentMoviePlayhead();
    void contentMovieEnterFrameHandler();
    void collectButtons();
    void cleanListeners();
    void listen(platform::MovieButton *button, std::function<void()> handler);
    std::function<void()> identifyHandler(platform::MovieButton *button);
    void noNameButtonClickHandler();
    void stepButtonClickHandler(const QString &name);
    void scormButtonClickHandler(const QString &name);
    void sharedClickHandler(platform::MovieButton *button);
    void jumpToFrameLabel(const QString &name);
    void scormCall(const QString &name);
    platform::TextField *scanForInputField(const QString &name) const;
    void selectStep(int k);
    bool hasButton() const;
    void clean();
    void note(const char *operation, const QString &detail) const;

    Variant _variant;
    QString _moviePath;
    QPointer<platform::ContentLoader> _contentLoader;
    QPointer<platform::MovieClip> _contentMovie;
    QStringList _contentMovieFrameLabels;
    QList<QPointer<platform::MovieButton>> _buttons;
    platform::Subscriptions _listeners;
    QList<QPointer<platform::MovieButton>> _buttonsClicked;
    int _contentMoviePrevFrame = 0;
    int _contentMoviePrevPrevFrame = 0;
    QMetaObject::Connection _watcher;
    quint64 _waitListener = 0;
    quint64 _waitRequestListener = 0;
    bool _waitPending = false;
    bool _cleaned = false;
};

} // namespace templates

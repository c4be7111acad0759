#pragma once

#include "templates/StepScreen.h"

#include <QStringList>

namespace platform {
class ContentLoader;
}

namespace templates {

// Template 4: plays the main screen's content movie from one step label to the next (step0,
// step1, ...), presenting the step's screen each time the movie reaches its label; the
// template's next button shows while the movie stands still. A labelled frame met on the way
// to step k drops sub-screen k's "img" picture into the movie's "imageHolder". A main picture
// that is no movie is shown as it is, and the steps advance as text steps.
class Loader_animation : public StepScreen
{
    Q_OBJECT
public:
    explicit Loader_animation(QQuickItem *parent = nullptr);
    ~Loader_animation() override;

    // Builds the step list and loads the main picture or movie; step 0 follows it.
    void fillData();
    void showInfoNext() override;
    void next_clickHandler() override;
    // The main picture or movie has loaded.
    void loader_completeHandler(platform::ContentLoader *loaded);
    // Whether the movie has the label "step" followed by the current index.
    bool checkLabelExist() const;
    // Position of a screen ID among the steps; -1 when it is none of them.
    int getIndexFromId(const QString &id) const;

    platform::MovieClip *mainMovie() const override;
    const QStringList &labels() const { return _labels; }
    bool frameLabelExist() const { return _frameLabelExist; }
    bool isWatching() const { return bool(_watcher); }

protected:
    void startSteps() override;
    // A step of this screen is entered as a step: the movie goes to its label.
    void onNavigateToTarget(const QString &id) override;
    void stepsRemoved() override;

private:
    void loader_enterFrameHandler();
    void watch(bool on);
    void restTest(platform::MovieClip *movie);
    bool dropIntoImageHolder(platform::MovieClip *movie);
    QString stepLabel() const { return QStringLiteral("step%1").arg(_index); }

    QPointer<platform::MovieClip> _movie;
    QStringList _labels;
    bool _frameLabelExist = false;
    int _currentFrame = 0;
    int _prevFrame = 0;
    QString _prevLabel;
    QMetaObject::Connection _watcher;
    bool _mainPending = false; // step 0 waits for the main picture or movie
    // The step whose picture went into the image holder.
    int _droppedFor = -1;
};

} // namespace templates

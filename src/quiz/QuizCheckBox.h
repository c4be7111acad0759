#pragma once

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <QPointer>

#include <functional>

namespace quiz {

// The box an answer is chosen with: a button and the answer's text beside it. Frame 1 is the
// plain box; the labels after the first mark the correct, the wrong and the chosen box. On the
// chosen and correct boxes the answer shows in bold. Two layouts: "QuizCheckBox1", and
// "QuizCheckBox2" with larger targets for phones and tablets.
class QuizCheckBox : public platform::MovieClip
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
public:
    static constexpr auto LAYOUT = "quiz/QuizCheckBox1";
    static constexpr auto MOBILE_LAYOUT = "quiz/QuizCheckBox2";

    // Below the answer's last line.
    static constexpr qreal CONTENT_MARGIN = 6;
    // The keyboard reaches the answers from this tab index on, in answer order.
    static constexpr int FIRST_TAB_INDEX = 30;

    explicit QuizCheckBox(QQuickItem *parent = nullptr);

    // The variant for the device: the larger one on phones and tablets.
    static QuizCheckBox *create(QQuickItem *parent = nullptr);

    QString title() const { return _title; }
    // The answer's text; a title that fits on one line is centred on the button.
    void setTitle(const QString &html);
    void setTextFormat(const platform::TextFormat &format);

    bool correct() const { return _correct; }
    void setCorrect(bool correct) { _correct = correct; }
    bool selected() const { return _selected; }

    // Runs handler when the learner chooses the box: on a press on phones and tablets, on a
    // click elsewhere. The box's own handler runs first.
    void addClickListener(std::function<void()> handler);

    // Takes no more choices (the question is complete).
    void lock();
    void showCorrect();
    void showWrong();
    void showChosen();
    int correctFrame() const;
    int wrongFrame() const;
    int chosenFrame() const;

    platform::MovieClip *button() const { return _button; }
    platform::TextField *titleField() const { return _titleField; }
    // "plain", "correct", "wrong" or "chosen", as the box shows now.
    QString stateName() const;
    // Whether the title is shown in bold (on the chosen and correct frames).
    bool titleIsBold() const;

Q_SIGNALS:
    void titleChanged();
    void selectedChanged();

protected:
    void componentComplete() override;

private:
    int labelFrame(int index) const;
    void showTitle();
    void fitToContent();
    void onChosen();
    void listenToButton();

    QList<std::function<void()>> _clickHandlers;
    QPointer<platform::MovieClip> _button;
    QPointer<platform::TextField> _titleField;
    qreal _titleY = 0;
    QSizeF _authoredSize;
    QString _title;
    platform::TextFormat _format;
    bool _correct = false;
    bool _selected = false;
    bool _locked = false;
};

} // namespace quiz

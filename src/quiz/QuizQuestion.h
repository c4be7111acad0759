#pragma once

#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "platform/View.h"
#include "quiz/ChoiceEvaluation.h"
#include "quiz/QuizNarration.h"

#include <QPointer>

#include <memory>

namespace quiz {

class QuizCheckBox;
class QuizQuestionData;
class QuizSettingsData;

// One question on screen: its title and text, a box for each answer (in columns) or, for a
// free-text question, only the comment field, which any question may also have. It evaluates
// the learner's choices and raises "complete" once, when the question is answered.
class QuizQuestion : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto LAYOUT = "quiz/QuizQuestion";
    static constexpr auto COMPLETE = "complete";
    static constexpr auto COMMENT_CAPTION = "enter comments here";
    static constexpr qreal GAP = 20;
    // Between the question's content and the comment area below it.
    static constexpr qreal COMMENT_GAP = 28;
    // The least height of the comment field when many answers leave little room.
    static constexpr qreal MIN_COMMENT_HEIGHT = 40;
    // Rows of boxes stand at least this far apart on phones and tablets, for the finger.
    static constexpr qreal MOBILE_MIN_ROW_DISTANCE = 48.55;
    // Answers that would run past the question's area in the course's number of columns take
    // more, up to this many.
    static constexpr int MAX_COLUMNS = 4;

    explicit QuizQuestion(QQuickItem *parent = nullptr);
    ~QuizQuestion() override;

    static QuizQuestion *create(QQuickItem *parent = nullptr);

    // The view fills itself once it has both.
    void setData(std::shared_ptr<QuizQuestionData> data);
    void setSettings(std::shared_ptr<const QuizSettingsData> settings);
    // The narrator the question's narration plays on.
    void setNarration(QuizNarration narration) { _narration = std::move(narration); }
    void init();

    const std::shared_ptr<QuizQuestionData> &data() const { return _data; }
    // The first static text whose text is the given one.
    platform::TextField *getStaticFieldByText(const QString &text) const;

    QList<QuizCheckBox *> checkBoxes() const;
    // Which answers were chosen, in answer order.
    QList<bool> chosen() const;
    const ChoiceEvaluation &evaluation() const { return _evaluation; }
    // The answer whose box was chosen last; -1 before the first choice.
    int lastChecked() const { return _evaluation.lastChosen(); }

    platform::TextField *titleField() const { return _titleField; }
    platform::TextField *questionField() const { return _questionField; }
    platform::TextField *commentField() const { return _commentField; }
    platform::TextField *commentCaption() const { return _commentCaption; }
    platform::View *commentBox() const { return _commentBox; }

protected:
    void componentComplete() override;
    void onAddedToStage() override;

private:
    void layOutCheckBoxes();
    // Lays the boxes out in rows of `columns`; the bottom of the lowest.
    qreal placeCheckBoxes(int columns);
    // The least height the comment area takes below the answers (its field at its least).
    qreal leastCommentArea() const;
    void placeCommentField();
    void onChoice(int index);
    void onCommentChanged();
    void complete();
    void focusCommentField();
    void clearCheckBoxes();

    std::shared_ptr<QuizQuestionData> _data;
    std::shared_ptr<const QuizSettingsData> _settingsData;
    QuizNarration _narration;
    ChoiceEvaluation _evaluation;
    platform::TextFormat _format;
    QList<QPointer<QuizCheckBox>> _checkBoxes;
    QPointer<platform::TextField> _titleField;
    QPointer<platform::TextField> _questionField;
    QPointer<platform::TextField> _commentField;
    QPointer<platform::TextField> _commentCaption;
    QPointer<platform::View> _commentBox;
    qreal _commentY = 0;
    qreal _captionY = 0;
    qreal _boxY = 0;
    qreal _commentHeight = 0;
    qreal _boxHeight = 0;
    bool _commentsShown = false;
};

} // namespace quiz

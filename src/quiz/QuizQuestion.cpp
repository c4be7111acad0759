#include "quiz/QuizQuestion.h"

#include "common/utils/SystemInfo.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "quiz/Log.h"
#include "quiz/QuizCheckBox.h"
#include "quiz/QuizNarration.h"
#include "quiz/QuizQuestionData.h"
#include "quiz/QuizSettingsData.h"

namespace quiz {

using platform::TextField;

QuizQuestion::QuizQuestion(QQuickItem *parent)
    : View(parent)
{ }

QuizQuestion::~QuizQuestion() = default;

QuizQuestion *QuizQuestion::create(QQuickItem *parent)
{
    return platform::Layouts::create<QuizQuestion>(QLatin1String(LAYOUT), parent);
}

void QuizQuestion::componentComplete()
{
    View::componentComplete();
    _titleField = find<TextField>(QStringLiteral("titleField"));
    _questionField = find<TextField>(QStringLiteral("questionField"));
    _commentField = find<TextField>(QStringLiteral("commentField"));
    _commentCaption = getStaticFieldByText(QLatin1String(COMMENT_CAPTION));
    if (_questionField) {
        _questionField->setWordWrap(true);
        _questionField->setAutoSize(TextField::Left);
    }
    if (_commentField) {
        _commentY = _commentField->y();
        _commentHeight = _commentField->height();
        connect(_commentField, &TextField::changed, this, &QuizQuestion::onCommentChanged);
    }
    if (_commentCaption)
        _captionY = _commentCaption->y();
    _commentBox = find<platform::View>(QStringLiteral("commentBox"));
    if (_commentBox) {
        _boxY = _commentBox->y();
        _boxHeight = _commentBox->height();
    }
}

TextField *QuizQuestion::getStaticFieldByText(const QString &text) const
{
    const auto children = childItems();
    for (QQuickItem *child : children) {
        auto *field = qobject_cast<TextField *>(child);
        if (field && !field->isInput() && field->text() == text)
            return field;
    }
    return nullptr;
}

void QuizQuestion::setData(std::shared_ptr<QuizQuestionData> data)
{
    _data = std::move(data);
    if (_data && _settingsData)
        init();
}

void QuizQuestion::setSettings(std::shared_ptr<const QuizSettingsData> settings)
{
    _settingsData = std::move(settings);
    if (_data && _settingsData)
        init();
}

void QuizQuestion::init()
{
    if (!_data || !_settingsData)
        return;
    clearCheckBoxes();
    _evaluation = ChoiceEvaluation();
    const int fontSize = _settingsData->fontSize;
    _format
        = fontSize != 0 ? platform::TextFormat {qreal(fontSize), {}, {}} : platform::TextFormat();
    if (_titleField) {
        _titleField->setTextFormat(_format);
        _titleField->setHtmlText(_data->title);
    }
    if (_questionField) {
        _questionField->setTextFormat(_format);
        _questionField->setHtmlText(_data->text);
    }
    if (_commentField) {
        if (fontSize != 0)
            _commentField->setTextFormat({qreal(fontSize - 2), {}, {}});
        // What the learner typed is shown as typed, never read as markup.
        _commentField->setText(_data->comment);
    }
    // A free-text question is answered in the comment field, so it always has one.
    const bool comments = _data->hasCommentBox || _data->isFreeText();
    _commentsShown = comments;
    if (_commentField)
        _commentField->setVisible(comments);
    if (_commentCaption)
        _commentCaption->setVisible(comments);
    if (_commentBox)
        _commentBox->setVisible(comments);
    if (!_data->isFreeText())
        layOutCheckBoxes();
    placeCommentField();
}

void QuizQuestion::clearCheckBoxes()
{
    for (const QPointer<QuizCheckBox> &box : std::as_const(_checkBoxes))
        delete box.data();
    _checkBoxes.clear();
}

void QuizQuestion::layOutCheckBoxes()
{
    QList<bool> correct;
    for (qsizetype n = 0; n < _data->answers.size(); ++n) {
        const QuizAnswerData &answer = _data->answers.at(n);
        QuizCheckBox *box = QuizCheckBox::create(this);
        if (!box)
            break;
        box->setObjectName(QStringLiteral("checkbox_%1").arg(n + 1));
        if (!_format.isEmpty())
            box->setTextFormat(_format);
        if (TextField *label = box->titleField())
            label->setWordWrap(true);
        box->setCorrect(answer.correct);
        if (platform::MovieClip *button = box->button())
            button->setTabIndex(QuizCheckBox::FIRST_TAB_INDEX + int(n));
        const int index = int(n);
        box->addClickListener([this, index] { onChoice(index); });
        correct.append(answer.correct);
        _checkBoxes.append(box);
    }
    _evaluation = ChoiceEvaluation(correct);

    // The course's number of columns, or more where the answers would run past the question's
    // area in it (a long list in one column ran off the card, under the bottom bar).
    const int asked = std::max(1, _settingsData->columns);
    const int most = std::max(asked, std::min(MAX_COLUMNS, int(_checkBoxes.size())));
    const qreal room = height() - (_commentsShown ? leastCommentArea() : 0);
    int columns = asked;
    qreal bottom = placeCheckBoxes(columns);
    // When no number of columns fits, the least tall of them (more columns wrap long answers
    // into more lines).
    int least = columns;
    qreal leastBottom = bottom;
    while (bottom > room && columns < most) {
        bottom = placeCheckBoxes(++columns);
        if (bottom < leastBottom) {
            least = columns;
            leastBottom = bottom;
        }
    }
    if (bottom > room && least != columns) {
        columns = least;
        bottom = placeCheckBoxes(columns);
    }
    if (columns == asked && bottom <= room)
        return;
    QString detail = QStringLiteral("question %1: %2 answers in %3 columns (%4 asked)")
                         .arg(_data->id)
                         .arg(_checkBoxes.size())
                         .arg(columns)
                         .arg(asked);
    if (bottom > room)
        detail += QStringLiteral(" still run past the question's area");
    platform::logDebug(lcQuiz(), QStringLiteral("QuizQuestion"), QStringLiteral("layOutCheckBoxes"),
                       detail);
}

qreal QuizQuestion::placeCheckBoxes(int columns)
{
    const qreal minDistance = common::SystemInfo::isMobile() ? MOBILE_MIN_ROW_DISTANCE : 0;
    const qreal left = _titleField ? _titleField->x() : 0;
    const qreal fullWidth = _titleField ? _titleField->width() : width();
    // The tallest box of the row above sets the next row's distance, so that a long answer in
    // any column never runs into the row below it.
    qreal rowTop = 0;
    qreal rowHeight = 0;
    qreal bottom = 0;
    for (qsizetype n = 0; n < _checkBoxes.size(); ++n) {
        QuizCheckBox *box = _checkBoxes.at(n);
        if (!box)
            continue;
        if (TextField *label = box->titleField()) {
            const qreal labelWidth = (fullWidth - (label->x() + GAP) * columns) / columns;
            label->setWidth(std::max<qreal>(labelWidth, 1));
        }
        // Laid out again at the label's width.
        box->setTitle(_data->answers.at(n).text);
        if (n % columns == 0) {
            const qreal y = n == 0
                ? (_questionField ? _questionField->y() + _questionField->height() : 0) + GAP
                : rowTop + std::max(rowHeight + 5, minDistance);
            box->setPosition(QPointF(left, y));
            rowTop = y;
            rowHeight = 0;
        } else if (const QuizCheckBox *previous = _checkBoxes.at(n - 1)) {
            box->setPosition(QPointF(previous->x() + previous->width() + GAP, previous->y()));
        }
        rowHeight = std::max(rowHeight, box->height());
        bottom = std::max(bottom, box->y() + box->height());
    }
    return bottom;
}

qreal QuizQuestion::leastCommentArea() const
{
    if (!_commentField)
        return 0;
    qreal top = _commentY;
    if (_commentCaption)
        top = std::min(top, _captionY);
    if (_commentBox)
        top = std::min(top, _boxY);
    const qreal givenUp = _commentHeight - MIN_COMMENT_HEIGHT;
    qreal least = _commentY + MIN_COMMENT_HEIGHT;
    if (_commentBox)
        least = std::max(least, _boxY + _boxHeight - givenUp);
    return COMMENT_GAP + least - top;
}

// The comment area (its caption, the optional `commentBox` behind the field, the field) stands
// below the question's content: the answers, or the question text when there are none. Its parts
// keep their authored distances from each other.
void QuizQuestion::placeCommentField()
{
    qreal bottom = _questionField ? _questionField->y() + _questionField->height() : 0;
    for (const QPointer<QuizCheckBox> &box : std::as_const(_checkBoxes)) {
        if (box)
            bottom = std::max(bottom, box->y() + box->height());
    }
    qreal top = _commentY;
    if (_commentCaption)
        top = std::min(top, _captionY);
    if (_commentBox)
        top = std::min(top, _boxY);
    const qreal shift = bottom + COMMENT_GAP - top;
    if (_commentCaption)
        _commentCaption->setY(_captionY + shift);
    if (_commentBox)
        _commentBox->setY(_boxY + shift);
    if (_commentField)
        _commentField->setY(_commentY + shift);
    // Many answers leave less room: the box gives up height, down to two lines, rather than
    // run past the question's area.
    if (!_commentField)
        return;
    const qreal areaBottom = std::max(_commentField->y() + _commentHeight,
                                      _commentBox ? _commentBox->y() + _boxHeight : 0);
    const qreal giveUp
        = std::clamp<qreal>(areaBottom - height(), 0, _commentHeight - MIN_COMMENT_HEIGHT);
    _commentField->setHeight(_commentHeight - giveUp);
    if (_commentBox)
        _commentBox->setHeight(_boxHeight - giveUp);
}

QList<QuizCheckBox *> QuizQuestion::checkBoxes() const
{
    QList<QuizCheckBox *> boxes;
    for (const QPointer<QuizCheckBox> &box : _checkBoxes) {
        if (box)
            boxes.append(box);
    }
    return boxes;
}

QList<bool> QuizQuestion::chosen() const
{
    QList<bool> flags;
    for (int i = 0; i < _evaluation.answerCount(); ++i)
        flags.append(_evaluation.isChosen(i));
    return flags;
}

void QuizQuestion::onChoice(int index)
{
    if (!_evaluation.choose(index))
        return;
    _data->correct = _evaluation.isCorrect();
    if (!_evaluation.isComplete())
        return;
    const bool showAnswers = _settingsData->showAnswers;
    for (int i = 0; i < _checkBoxes.size(); ++i) {
        QuizCheckBox *box = _checkBoxes.at(i);
        if (!box)
            continue;
        box->lock();
        switch (_evaluation.mark(i, showAnswers)) {
        case ChoiceEvaluation::Mark::Correct:
            box->showCorrect();
            break;
        case ChoiceEvaluation::Mark::Wrong:
            box->showWrong();
            break;
        default:
            break;
        }
    }
    _data->completed = true;
    complete();
}

void QuizQuestion::onCommentChanged()
{
    // A question without a comment box takes no comment, whatever reaches its hidden field.
    if (!_data || !_commentField || !_commentsShown)
        return;
    _data->comment = _commentField->text();
    if (_data->isFreeText() && !_data->completed) {
        _data->completed = true;
        complete();
    }
}

void QuizQuestion::focusCommentField()
{
    if (_commentField && _commentField->isOnStage())
        _commentField->takeFocus();
}

void QuizQuestion::complete()
{
    dispatchEvent(platform::Event(QLatin1String(COMPLETE)));
}

void QuizQuestion::onAddedToStage()
{
    if (!_data)
        return;
    // The keyboard focus waits until the view stands in its holder: taken while the view is
    // still being put there, Qt Quick drops the field's focus but keeps it as the window's focus
    // item, which then outlives the field.
    if (_data->isFreeText() && _commentField)
        QMetaObject::invokeMethod(this, &QuizQuestion::focusCommentField, Qt::QueuedConnection);
    if (_data->narrator)
        _narration.play(_data->narrator);
}

} // namespace quiz

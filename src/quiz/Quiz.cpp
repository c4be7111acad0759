#include "quiz/Quiz.h"

#include "course/XMLData.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/HttpLoader.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "quiz/Log.h"
#include "quiz/QuizCertificate.h"
#include "quiz/QuizCheckBox.h"
#include "quiz/QuizIndicator.h"
#include "quiz/QuizInteraction.h"
#include "quiz/QuizIntro.h"
#include "quiz/QuizNarration.h"
#include "quiz/QuizQuestion.h"
#include "quiz/QuizReport.h"
#include "quiz/QuizSettingsData.h"
#include "quiz/Quizometer.h"
#include "room/RoomContext.h"
#include "room/Screen.h"
#include "tracking/SCORM.h"

namespace quiz {

using platform::TextField;

namespace {
const QString CLASS = QStringLiteral("Quiz");

void log(const QString &operation, const QString &detail)
{
    platform::logDebug(lcQuiz(), CLASS, operation, detail);
}
} // namespace

Quiz::Quiz(QQuickItem *parent)
    : View(parent)
    , _narration([this]() -> media::Narrator * {
        room::RoomContext *context = room();
        return context ? context->narrator() : nullptr;
    })
{ }

Quiz::~Quiz()
{
    if (_imageLoader)
        platform::Tween::kill(_imageLoader);
}

Quiz *Quiz::create(QQuickItem *parent)
{
    return platform::Layouts::create<Quiz>(QLatin1String(LAYOUT), parent);
}

void Quiz::setScreen(room::Screen *screen)
{
    _screen = screen;
}

room::RoomContext *Quiz::room() const
{
    return _screen ? _screen->room() : nullptr;
}

void Quiz::componentComplete()
{
    View::componentComplete();
    findParts();
    wireButtons();
    // Nothing shows before the questions are there, so the card does not flash up and vanish
    // again when the intro starts.
    hideAllButIntro();
}

void Quiz::findParts()
{
    _intro = find<QuizIntro>(QStringLiteral("intro"));
    _report = find<QuizReport>(QStringLiteral("report"));
    _feedback = find<platform::View>(QStringLiteral("feedback"));
    _feedbackField = _feedback ? _feedback->find<TextField>(QStringLiteral("textField")) : nullptr;
    _verdictField = _feedback ? _feedback->find<TextField>(QStringLiteral("verdict")) : nullptr;
    _questionNumber = find<TextField>(QStringLiteral("questionNumber"));
    _image = find<platform::View>(QStringLiteral("image"));
    _correctIndicator = find<QuizIndicator>(QStringLiteral("correctIndicator"));
    _incorrectIndicator = find<QuizIndicator>(QStringLiteral("incorrectIndicator"));
    _quizometer = find<Quizometer>(QStringLiteral("quizometer"));
    _questionsHolder = find<platform::View>(QStringLiteral("questionsHolder"));
    _prev = find<platform::View>(QStringLiteral("prev"));
    _next = find<platform::View>(QStringLiteral("next"));
    if (_image) {
        _imageLoader = new platform::ContentLoader(_image);
        _imageLoader->setObjectName(QStringLiteral("imageLoader"));
        connect(_imageLoader, &platform::ContentLoader::completed, this, [this] {
            fitPicture();
            _imageLoader->setOpacity(0);
            platform::Tween::to(_imageLoader, PICTURE_FADE_SECONDS,
                                {{QStringLiteral("opacity"), 1.0}});
        });
        connect(_imageLoader, &platform::ContentLoader::failed, this, [](const QString &message) {
            log(QStringLiteral("showPicture"), QStringLiteral("Image not found: ") + message);
        });
    }
    if (_incorrectIndicator && _incorrectIndicator->counterField())
        _incorrectIndicator->counterField()->setColor(QColor(0x990000));
    if (_prev)
        _prev->setVisible(false);
    if (_feedback)
        _feedbackY = _feedback->y();
    if (_feedbackField) {
        _feedbackField->setWordWrap(true);
        _feedbackField->setMultiline(true);
        _feedbackFieldHeight = _feedbackField->height();
        _feedbackMargin = _feedback
            ? std::max<qreal>(0, _feedback->height() - _feedbackField->y() - _feedbackFieldHeight)
            : 0;
    }
    // Keyboard order on the card: the answers, then next, then the report's buttons.
    if (_next) {
        _next->setTabIndex(NEXT_TAB_INDEX);
        _next->setAccessibleName(QStringLiteral("Next question"));
    }
    if (_report) {
        int index = NEXT_TAB_INDEX + 1;
        for (platform::View *button :
             {_report->printSert(), _report->retake(), _report->no(), _report->yes()}) {
            if (button)
                button->setTabIndex(index++);
        }
        if (_report->printSert())
            _report->printSert()->setAccessibleName(QStringLiteral("Print certificate"));
        if (_report->retake())
            _report->retake()->setAccessibleName(QStringLiteral("Retake quiz"));
        if (_report->no())
            _report->no()->setAccessibleName(QStringLiteral("Continue"));
    }
}

void Quiz::wireButtons()
{
    const QString click = QLatin1String(platform::MouseEvent::CLICK);
    if (_next) {
        _next->addEventListener(click, [this](platform::Event &) {
            if (!_next->isVisible())
                return;
            if (room::RoomContext *context = room())
                context->playClickSound();
            setQuestionIndex(_questionIndex + 1);
        });
    }
    if (!_report)
        return;
    if (platform::View *no = _report->no())
        no->addEventListener(click, [this](platform::Event &) { unload(); });
    if (platform::View *retakeButton = _report->retake())
        retakeButton->addEventListener(click, [this](platform::Event &) { retake(); });
    if (platform::View *print = _report->printSert())
        print->addEventListener(click, [this](platform::Event &) { printCertificate(); });
}

void Quiz::hideAllButIntro()
{
    const auto children = childItems();
    for (QQuickItem *child : children) {
        if (child != _intro)
            child->setVisible(false);
    }
}

bool Quiz::isScreenLevel() const
{
    return _settingsData && _settingsData->loadsQuizAtScreenLevel;
}

// ---- settings and definition ----

void Quiz::setSettings(pugi::xml_node settings)
{
    _settingsData = std::make_shared<QuizSettingsData>(settings);
    for (const QuizSettingsData::Correction &correction : std::as_const(_settingsData->corrections))
        log(QStringLiteral("setSettings"), correction.message);
    if (_report)
        _report->setSettings(_settingsData);
    if (!_definition.isNull())
        initQuiz();
}

bool Quiz::setSource(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QuizDefinition>()) {
        const auto definition = value.value<QuizDefinition>();
        if (_source.metaType() == value.metaType() && _source.value<QuizDefinition>() == definition)
            return true;
        _source = value;
        setQuizData(definition);
        return true;
    }
    if (value.metaType() == QMetaType::fromType<QString>()) {
        if (_source.metaType() == value.metaType() && _source.toString() == value.toString())
            return true;
        _source = value;
        fetchSource(value.toString());
        return true;
    }
    log(QStringLiteral("setSource"), QLatin1String(SOURCE_TYPE_ERROR));
    return false;
}

void Quiz::fetchSource(const QString &address)
{
    const auto url = platform::CourseFiles::current().resolve(address);
    if (!url) {
        log(QStringLiteral("setSource"),
            QStringLiteral("the quiz file %1 is outside the course").arg(address));
        return;
    }
    if (!_sourceLoader) {
        _sourceLoader = new platform::HttpLoader(this);
        // A larger file is refused while it arrives, never read whole into memory.
        _sourceLoader->setMaximumSize(course::XMLData::MAX_DOCUMENT_SIZE);
        connect(_sourceLoader, &platform::HttpLoader::completed, this,
                [this](const QByteArray &bytes) {
                    QString error;
                    const QuizDefinition definition = QuizDefinition::parse(bytes, &error);
                    if (definition.isNull()) {
                        log(QStringLiteral("setSource"),
                            QStringLiteral("the quiz file cannot be read: ") + error);
                        return;
                    }
                    setQuizData(definition);
                });
        const auto failed = [](const QString &message) {
            log(QStringLiteral("setSource"),
                QStringLiteral("the quiz file cannot be fetched: ") + message);
        };
        connect(_sourceLoader, &platform::HttpLoader::ioError, this, failed);
        connect(_sourceLoader, &platform::HttpLoader::securityError, this, failed);
    }
    _sourceLoader->load(*url);
}

void Quiz::setQuizData(const QuizDefinition &definition)
{
    if (!_definition.isNull())
        emptyHolder();
    _definition = definition;
    const pugi::xml_node quizElement = _definition.quizElement();
    _id = QString::fromUtf8(quizElement.attribute("identifier").value());
    _type = QString::fromUtf8(quizElement.attribute("Type").value());
    hideAllButIntro();
    setCounters(0, 0);
    buildQuestions();
    for (const auto &record : std::as_const(_questionsData)) {
        if (const QString note = record->answersLeftOut(); !note.isEmpty())
            log(QStringLiteral("setQuizData"), note);
    }
    if (_settingsData)
        initQuiz();
}

void Quiz::buildQuestions()
{
    _questionsData = QuizSelection::matching(_definition,
                                             _settingsData ? _settingsData->typeString : QString());
    _questions.clear();
    for (const QPointer<QuizQuestion> &view : std::as_const(_views))
        if (view) {
            view->setParentItem(nullptr);
            view->deleteLater();
        }
    _views.clear();
}

// ---- starting ----

void Quiz::initQuiz()
{
    _finished = false;
    _completed = false;
    _ratio = -1;
    _questions
        = QuizSelection::askingOrder(_questionsData, *_settingsData, QuizShuffle::randomSource());
    if (_settingsData->showIntro && _intro) {
        // As on the first start, only the intro shows while it plays.
        hideAllButIntro();
        _intro->removeEventListeners(QLatin1String(QuizIntro::COMPLETE));
        _intro->addEventListenerOnce(QLatin1String(QuizIntro::COMPLETE),
                                     [this](platform::Event &) { begin(); });
        // Each later start plays the whole animation again.
        _intro->start(_introPlayed);
        _introPlayed = true;
        return;
    }
    begin();
}

void Quiz::begin()
{
    if (_intro)
        _intro->setVisible(false);
    const auto children = childItems();
    for (QQuickItem *child : children) {
        const bool hidden = child == _report || child == _intro || child == _prev
            || (!_settingsData->showAnswers
                && (child == _correctIndicator || child == _incorrectIndicator));
        child->setVisible(!hidden);
    }
    if (_quizometer)
        _quizometer->setProgress(0, int(_questions.size()));
    setQuestionIndex(0);
}

void Quiz::setCounters(int correct, int incorrect)
{
    _correctCount = correct;
    _incorrectCount = incorrect;
    if (_correctIndicator)
        _correctIndicator->setCount(correct);
    if (_incorrectIndicator)
        _incorrectIndicator->setCount(incorrect);
}

// ---- asking ----

QuizQuestion *Quiz::viewFor(int index)
{
    if (QuizQuestion *view = _views.value(index))
        return view;
    QuizQuestion *view = QuizQuestion::create();
    if (!view)
        return nullptr;
    view->setParent(this);
    view->addEventListener(QLatin1String(QuizQuestion::COMPLETE),
                           [this](platform::Event &) { onQuestionComplete(); });
    view->setNarration(_narration);
    view->setData(_questions.at(index));
    view->setSettings(_settingsData);
    _views.insert(index, view);
    return view;
}

QuizQuestion *Quiz::currentQuestion() const
{
    QuizQuestion *view = _views.value(_questionIndex);
    return view && view->parentItem() ? view : nullptr;
}

void Quiz::setQuestionIndex(int index)
{
    if (index == _questionIndex)
        return;
    if (_feedback)
        _feedback->setVisible(false);
    if (_questionIndex >= 0 && _questionIndex < _questions.size()) {
        _narration.stop();
        if (!isScreenLevel())
            reportQuestion(_questionIndex);
    }
    if (index >= _questions.size()) {
        // Past the last question: a second call must not report the last one again.
        _questionIndex = int(_questions.size());
        showQuestionNumber();
        if (_next)
            _next->setVisible(false);
        emptyHolder();
        finish();
        return;
    }
    _questionIndex = index;
    showQuestionNumber();
    const std::shared_ptr<QuizQuestionData> &record = _questions.at(index);
    showPicture(record->image);
    if (record->hasCommentBox) {
        if (_next)
            _next->setVisible(true);
        _narration.stop();
        if (_quizometer)
            _quizometer->setProgress(index + 1, int(_questions.size()));
    } else if (_next) {
        _next->setVisible(record->completed);
    }
    emptyHolder();
    if (QuizQuestion *view = viewFor(index); view && _questionsHolder)
        _questionsHolder->addChild(view);
}

// "Question n of m" beside the progress bar.
void Quiz::showQuestionNumber()
{
    if (!_questionNumber)
        return;
    const bool asking = _questionIndex >= 0 && _questionIndex < _questions.size();
    _questionNumber->setText(asking ? questionNumberText(_questionIndex, int(_questions.size()))
                                    : QString());
}

QString Quiz::questionNumberText(int index, int count)
{
    return QStringLiteral("Question %1 of %2").arg(index + 1).arg(count);
}

void Quiz::emptyHolder()
{
    if (!_questionsHolder)
        return;
    const auto children = _questionsHolder->childItems();
    for (QQuickItem *child : children)
        child->setParentItem(nullptr);
}

void Quiz::onQuestionComplete()
{
    QuizQuestion *view = currentQuestion();
    if (!view)
        return;
    _narration.stop();
    if (_quizometer)
        _quizometer->setProgress(_questionIndex + 1, int(_questions.size()));
    if (_next)
        _next->setVisible(true);
    // A free-text answer is no one's to mark here: it counts on neither side.
    const QuizQuestionData &record = *view->data();
    if (!record.isFreeText()) {
        if (record.correct)
            setCounters(_correctCount + 1, _incorrectCount);
        else
            setCounters(_correctCount, _incorrectCount + 1);
    }
    if (!_settingsData->showFeedback || !_feedback)
        return;
    const int last = view->lastChecked();
    const QuizAnswerData *answer = last >= 0 ? &record.answers.at(last) : nullptr;
    const Verdict verdict = record.isFreeText() ? Verdict::Recorded
        : record.correct                        ? Verdict::Correct
                                                : Verdict::Incorrect;
    const bool withText = answer && !answer->feedback.isEmpty() && _feedbackField;
    if (withText) {
        const int size = _settingsData->fontSize;
        _feedbackField->setTextFormat(size != 0 ? platform::TextFormat {qreal(size), {}, {}}
                                                : platform::TextFormat());
        _feedbackField->setHtmlText(answer->feedback);
    } else if (_feedbackField) {
        _feedbackField->setText(QString());
    }
    // The verdict is said in words, so that it does not rest on the colours of the answers; a
    // layout without a verdict field keeps the feedback text alone.
    if (_verdictField) {
        showVerdict(verdict);
        placeFeedback(record.image.isEmpty());
        _feedback->setVisible(true);
    } else if (withText) {
        placeFeedback(record.image.isEmpty());
        _feedback->setVisible(true);
    } else {
        _feedback->setVisible(false);
    }
    if (answer && answer->narrator)
        _narration.play(answer->narrator);
}

// The feedback takes the picture's place when the question has none, and its panel fits its
// text, down to the next button at most.
void Quiz::placeFeedback(bool withoutPicture)
{
    if (!_feedback || !_feedbackField)
        return;
    const qreal top = withoutPicture && _image ? _image->y() : _feedbackY;
    _feedback->setY(top);
    // The text keeps its authored margin below; above it may stand the verdict.
    const qreal margin = _feedbackMargin;
    const qreal textTop = _feedbackField->y();
    const qreal bottom = _next ? _next->y() - FEEDBACK_SPACING : height();
    const qreal room = std::max<qreal>(0, bottom - top - textTop - margin);
    const bool empty = _feedbackField->text().isEmpty();
    const qreal textHeight = std::min(_feedbackField->textHeight() + 4, room);
    _feedbackField->setHeight(empty ? 0 : std::max(textHeight, _feedbackFieldHeight));
    const qreal panelHeight = textTop + _feedbackField->height() + margin;
    _feedback->setHeight(panelHeight);
    if (auto *panel = _feedback->find<platform::View>(QStringLiteral("feedbackBg")))
        panel->setHeight(panelHeight);
    if (auto *bar = _feedback->find<platform::View>(QStringLiteral("feedbackBar")))
        bar->setHeight(panelHeight - bar->y() - margin);
}

QString Quiz::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Correct:
        return QStringLiteral("Correct");
    case Verdict::Incorrect:
        return QStringLiteral("Incorrect");
    case Verdict::Recorded:
        return QStringLiteral("Answer recorded");
    }
    return {};
}

void Quiz::showVerdict(Verdict verdict)
{
    _verdictField->setText(verdictText(verdict));
    static const QColor colours[] = {QColor(0x1f7a4d), QColor(0x990000), QColor(0x1d2b45)};
    _verdictField->setColor(colours[int(verdict)]);
    if (_feedback)
        _feedback->setAccessibleName(verdictText(verdict));
}

QString Quiz::verdictShown() const
{
    return _verdictField && _feedback && _feedback->isVisible() ? _verdictField->text() : QString();
}

QString Quiz::feedbackText() const
{
    return _feedback && _feedback->isVisible() && _feedbackField ? _feedbackField->text()
                                                                 : QString();
}

void Quiz::reportQuestion(int index)
{
    const QuizQuestionData &record = *_questions.at(index);
    QuizQuestion *view = _views.value(index);
    const QList<bool> chosen = view ? view->chosen() : QList<bool>();
    const qint64 now = platform::Clock::instance().currentDateTime().toMSecsSinceEpoch();
    const QDateTime begin = tracking::SCORM::beginDate();
    const qint64 elapsed = begin.isValid() ? now - begin.toMSecsSinceEpoch() : 0;
    const auto records = QuizInteraction::records(record, chosen, now, elapsed);
    for (const QStringList &fields : records) {
        log(QStringLiteral("reportQuestion"), tracking::SCORM::interactionRecord(fields));
        tracking::SCORM::callInteraction(fields);
    }
}

// ---- pictures ----

void Quiz::showPicture(const QString &path)
{
    if (!_imageLoader)
        return;
    if (path.isEmpty()) {
        unloadPicture();
        return;
    }
    platform::Tween::kill(_imageLoader);
    _imageLoader->setOpacity(0);
    _imageLoader->load(path);
}

// A picture larger than the picture area is shrunk to fit it; every picture stands centred in
// the area's width.
void Quiz::fitPicture()
{
    QQuickItem *picture = _imageLoader ? _imageLoader->content() : nullptr;
    if (!picture || !_image || picture->width() <= 0 || picture->height() <= 0)
        return;
    const qreal scale
        = std::min({1.0, _image->width() / picture->width(), _image->height() / picture->height()});
    _imageLoader->setTransformOrigin(QQuickItem::TopLeft);
    _imageLoader->setScale(scale);
    _imageLoader->setX((_image->width() - picture->width() * scale) / 2);
}

void Quiz::unloadPicture()
{
    if (!_imageLoader)
        return;
    platform::Tween::kill(_imageLoader);
    _imageLoader->unload();
}

// ---- the end ----

void Quiz::finish()
{
    unloadPicture();
    _finished = true;
    if (!_settingsData->showResults) {
        announceComplete();
        return;
    }
    // Free-text answers are recorded as neutral: they are left out of the ratio on both sides,
    // so a learner with every marked question right gets 100 %.
    int correct = 0;
    int marked = 0;
    for (const auto &record : std::as_const(_questions)) {
        if (record->isFreeText())
            continue;
        ++marked;
        correct += record->correct ? 1 : 0;
    }
    _ratio = QuizResult::ratio(correct, marked);
    if (!_report)
        return;
    if (TextField *field = _report->ratioField())
        field->setHtmlText(field->htmlText() + QStringLiteral(" %1%").arg(_ratio));
    if (TextField *field = _report->issueField()) {
        const QuizResult::Text result = QuizResult::resultText(_ratio, *_settingsData);
        field->setTextFormat({{}, true, result.color});
        field->setHtmlText(result.html);
    }
    _report->setVisible(true);
    if (_feedback)
        _feedback->setVisible(false);
    const bool passed = QuizResult::passes(_ratio, _settingsData->passMark);
    _report->showOutcome(passed);
    platform::View *no = _report->no();
    if (platform::View *retakeButton = _report->retake())
        retakeButton->setVisible(!passed);
    if (TextField *caption = _report->retakeField())
        caption->setVisible(!passed);
    if (no)
        no->setVisible(passed);
    const bool certificate = passed && _settingsData->showCertificate;
    if (platform::View *print = _report->printSert())
        print->setVisible(certificate);
    if (certificate && no)
        no->setX(NO_X_WITH_CERTIFICATE);
    // A passing result that the learner's record holds is not lowered by a later attempt.
    const std::optional<qint32> stored = tracking::SCORM::getStoredScore();
    if (stored && _ratio < *stored && QuizResult::passes(*stored, _settingsData->passMark)) {
        log(QStringLiteral("finish"),
            QStringLiteral("the stored result of %1% stands; %2% is not sent")
                .arg(*stored)
                .arg(_ratio));
        return;
    }
    tracking::SCORM::sendScore(_ratio);
}

void Quiz::reopen()
{
    _completed = false;
}

void Quiz::unload()
{
    announceComplete();
}

void Quiz::announceComplete()
{
    if (_completed)
        return;
    _completed = true;
    _narration.stop();
    dispatchEvent(platform::Event(QLatin1String(COMPLETE)));
}

void Quiz::retake()
{
    if (!_settingsData)
        return;
    const pugi::xml_node element = _settingsData->rawData;
    _settingsData = std::make_shared<QuizSettingsData>(element);
    if (_report) {
        _report->setSettings(_settingsData);
        _report->setVisible(false);
    }
    _questionIndex = -1;
    showQuestionNumber();
    emptyHolder();
    setCounters(0, 0);
    if (_quizometer)
        _quizometer->reset();
    buildQuestions();
    initQuiz();
}

void Quiz::printCertificate()
{
    room::RoomContext *context = room();
    const QPointer<Quiz> guard(this);
    const QuizCertificate::Result result {context ? context->courseName() : QString(), _ratio,
                                          tracking::SCORM::getLearnerName().value_or(QString()),
                                          platform::Clock::instance().currentDateTime().date()};
    QuizCertificate::print(
        this, result, [this](const QString &path) { _certificatePath = path; },
        [guard](const QString &message) {
            if (room::RoomContext *where = guard ? guard->room() : nullptr)
                where->print({QStringLiteral("Certificate:"), message});
        });
}

QVariantMap Quiz::describe() const
{
    const auto visible = [](const QQuickItem *item) {
        return item && item->isVisible();
    };
    const auto orNull = [](const QString &text) {
        return text.isEmpty() ? QVariant() : text;
    };
    QVariantMap state;
    QuizQuestion *view = currentQuestion();
    state[QStringLiteral("question")]
        = view && view->questionField() ? QVariant(view->questionField()->text()) : QVariant();
    state[QStringLiteral("questionID")] = view ? QVariant(view->data()->id) : QVariant();
    state[QStringLiteral("index")] = _questionIndex;
    state[QStringLiteral("count")] = int(_questions.size());
    state[QStringLiteral("correct")] = _correctCount;
    state[QStringLiteral("incorrect")] = _incorrectCount;
    QVariantList answers;
    if (view) {
        for (const QuizCheckBox *box : view->checkBoxes()) {
            // Where the box stands in the question's area.
            const QRectF at = box->mapRectToItem(view, QRectF(0, 0, box->width(), box->height()));
            answers.append(QVariantMap {
                {QStringLiteral("text"), box->titleField() ? box->titleField()->text() : QString()},
                {QStringLiteral("chosen"), box->selected()},
                {QStringLiteral("state"), box->stateName()},
                {QStringLiteral("x"), at.x()},
                {QStringLiteral("y"), at.y()},
                {QStringLiteral("width"), at.width()},
                {QStringLiteral("height"), at.height()}});
        }
    }
    state[QStringLiteral("answers")] = answers;
    state[QStringLiteral("area")] = view
        ? QVariant(QVariantMap {{QStringLiteral("width"), view->width()},
                                {QStringLiteral("height"), view->height()}})
        : QVariant();
    TextField *commentAt = view ? view->commentField() : nullptr;
    state[QStringLiteral("commentBottom")] = commentAt && commentAt->isVisible()
        ? QVariant(
            commentAt->mapRectToItem(view, QRectF(0, 0, commentAt->width(), commentAt->height()))
                .bottom())
        : QVariant();
    // The text sizes the question's fields have now; 0 when a field keeps its view's own.
    const auto sizeOf = [](const TextField *field) {
        return field && field->textFormat().size ? qRound(*field->textFormat().size) : 0;
    };
    state[QStringLiteral("fontSize")] = sizeOf(view ? view->questionField() : nullptr);
    state[QStringLiteral("commentFontSize")] = sizeOf(view ? view->commentField() : nullptr);
    TextField *comment = view ? view->commentField() : nullptr;
    state[QStringLiteral("comment")]
        = comment && comment->isVisible() ? QVariant(comment->text()) : QVariant();
    state[QStringLiteral("next")] = visible(_next);
    state[QStringLiteral("bar")] = _quizometer ? _quizometer->barScale() : 0.0;
    state[QStringLiteral("intro")] = visible(_intro);
    state[QStringLiteral("feedback")] = orNull(feedbackText());
    state[QStringLiteral("verdict")] = orNull(verdictShown());
    state[QStringLiteral("questionNumber")] = orNull(
        _questionNumber && _questionNumber->isVisible() ? _questionNumber->text() : QString());
    if (_report && _report->isVisible()) {
        const platform::TextFormat resultFormat
            = _report->issueField() ? _report->issueField()->textFormat() : platform::TextFormat();
        state[QStringLiteral("report")]
            = QVariantMap {{QStringLiteral("ratio"), _ratio},
                           {QStringLiteral("ratioText"),
                            _report->ratioField() ? _report->ratioField()->text() : QString()},
                           {QStringLiteral("result"),
                            _report->issueField() ? _report->issueField()->text() : QString()},
                           {QStringLiteral("resultBold"), resultFormat.bold.value_or(false)},
                           {QStringLiteral("resultColor"),
                            resultFormat.color ? QVariant(resultFormat.color->name()) : QVariant()},
                           {QStringLiteral("retake"), visible(_report->retake())},
                           {QStringLiteral("leave"), visible(_report->no())},
                           {QStringLiteral("print"), visible(_report->printSert())}};
    } else {
        state[QStringLiteral("report")] = QVariant();
    }
    state[QStringLiteral("certificate")] = orNull(_certificatePath);
    return state;
}

} // namespace quiz

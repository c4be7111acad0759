#include "fixture.h"

#include "platform/CourseFiles.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "tracking/SCORM.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void collect(const QString &line)
{
    QuizFixture::log() << line;
}
} // namespace

QStringList &QuizFixture::log()
{
    static QStringList lines;
    return lines;
}

QuizFixture::QuizFixture()
    : _window(std::make_unique<QQuickWindow>())
{
    log().clear();
    platform::setLogSink(collect);
    _window->resize(1070, 650);
    _stage = new platform::Stage(_window.get());
    _window->show();
    platform::CourseFiles::setCurrent(platform::CourseFiles(_dir.path()));
    auto backend = std::make_unique<RecordingBackend>();
    _backend = backend.get();
    tracking::SCORM::initializeWith(std::move(backend));
    QCoreApplication::processEvents();
}

QuizFixture::~QuizFixture()
{
    delete _stage;
    _window.reset();
    tracking::SCORM::reset();
    platform::CourseFiles::setCurrent(platform::CourseFiles());
    platform::setLogSink(nullptr);
}

void QuizFixture::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = QDir(_dir.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

bool QuizFixture::processUntil(const std::function<bool()> &done, int turns)
{
    for (int i = 0; i < turns && !done(); ++i)
        QCoreApplication::processEvents();
    return done();
}

Xml::Xml(const QByteArray &text)
    : document(std::make_shared<pugi::xml_document>())
{
    document->load_buffer(text.constData(), size_t(text.size()));
}

namespace quizxml {

QByteArray question(const QString &id, const QString &answers, const QString &type,
                    const QString &extraAttributes, const QString &feedback)
{
    QString xml
        = QStringLiteral("<Question QuestionID=\"%1\" QuestionType=\"%2\" Title=\"Title %1\" "
                         "qType=\"MC\" %3><Text>Question %1?</Text><Answers>")
              .arg(id, type, extraAttributes);
    for (int i = 0; i < answers.size(); ++i) {
        const bool correct = answers.at(i) == u'C';
        xml += QStringLiteral("<Answer AnswerID=\"%1%2\" Correct=\"%3\" Score=\"%4\" Order=\"%5\" "
                              "TaskSeverity=\"0\" ActionByID=\"0\"><Text>Answer %2</Text>"
                              "<Feedback>%6</Feedback></Answer>")
                   .arg(id)
                   .arg(i + 1)
                   .arg(correct ? 1 : 0)
                   .arg(correct ? 10 : 0)
                   .arg(i + 1)
                   .arg(feedback);
    }
    xml += QStringLiteral("</Answers></Question>");
    return xml.toUtf8();
}

QByteArray quizes(const QList<QByteArray> &questions)
{
    QByteArray xml = "<Quizes><Quiz identifier=\"QZ01\" Type=\"exam\">";
    for (const QByteArray &q : questions)
        xml += q;
    return xml + "</Quiz></Quizes>";
}

QByteArray settings(const QStringList &children)
{
    QByteArray xml = "<settings>";
    for (const QString &child : children) {
        const qsizetype eq = child.indexOf(u'=');
        const QString name = child.left(eq);
        xml += QStringLiteral("<%1>%2</%1>").arg(name, child.mid(eq + 1)).toUtf8();
    }
    return xml + "</settings>";
}

} // namespace quizxml

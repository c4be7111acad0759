#include "Package.h"
#include "ZipWriter.h"

#include "CourseFolder.h"

#include "course/ScreensList.h"
#include "course/XMLData.h"
#include "quiz/QuizSettingsData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <pugixml.hpp>

#include <cstdio>

namespace package {

namespace {

const QString COURSE = QStringLiteral("course/");

// The launcher page and its script, as the project ships them (compiled in as resources).
const QStringList LAUNCHER = {QStringLiteral("index.html"), QStringLiteral("launcher.js")};

// The course folder's regular files, relative and sorted; a link that leads outside the folder,
// or anything that is not a plain file, stays out.
QStringList courseFiles(const QString &folder, QString *error)
{
    const QString root = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (!info.isFile() || !info.canonicalFilePath().startsWith(root)) {
            *error = QStringLiteral("%1 is not a file inside the course folder; it stays out")
                         .arg(info.filePath());
            continue;
        }
        files
            << QDir(QFileInfo(folder).absoluteFilePath()).relativeFilePath(info.absoluteFilePath());
    }
    files.sort();
    return files;
}

} // namespace

int masteryScoreOf(const course::XMLData &course)
{
    // The quiz screen as the player finds it (a main screen shown with the quiz template), and
    // its pass mark as the quiz reads it, corrections included: LMS and quiz agree on passing.
    const course::ScreensList &list = course.screensList();
    for (int position = 0; position < list.length(); ++position) {
        const pugi::xml_node screen = list.getScreenNode(position);
        if (!course::ScreensList::isMainScreen(list.getScreenID(position))
            || coursefolder::templateNumber(screen) != coursefolder::QUIZ_TEMPLATE)
            continue;
        const pugi::xml_node settings = quiz::QuizSettingsData::findIn(screen);
        if (settings)
            return quiz::QuizSettingsData(settings).passMark;
    }
    return -1;
}

QByteArray manifest(const QString &title, int masteryScore, const QStringList &files)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("manifest"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("lectern.course"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2"));
    xml.writeNamespace(QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2"),
                       QStringLiteral("adlcp"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                       QStringLiteral("xsi"));
    xml.writeAttribute(
        QStringLiteral("xsi:schemaLocation"),
        QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
                       "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
                       "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd"));
    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("schema"), QStringLiteral("ADL SCORM"));
    xml.writeTextElement(QStringLiteral("schemaversion"), QStringLiteral("1.2"));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("organizations"));
    xml.writeAttribute(QStringLiteral("default"), QStringLiteral("lectern.organization"));
    xml.writeStartElement(QStringLiteral("organization"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("lectern.organization"));
    xml.writeTextElement(QStringLiteral("title"), title);
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("lectern.item"));
    xml.writeAttribute(QStringLiteral("identifierref"), QStringLiteral("lectern.sco"));
    xml.writeAttribute(QStringLiteral("isvisible"), QStringLiteral("true"));
    xml.writeTextElement(QStringLiteral("title"), title);
    if (masteryScore >= 0)
        xml.writeTextElement(QStringLiteral("adlcp:masteryscore"), QString::number(masteryScore));
    xml.writeEndElement(); // item
    xml.writeEndElement(); // organization
    xml.writeEndElement(); // organizations

    xml.writeStartElement(QStringLiteral("resources"));
    xml.writeStartElement(QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("identifier"), QStringLiteral("lectern.sco"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("webcontent"));
    xml.writeAttribute(QStringLiteral("adlcp:scormtype"), QStringLiteral("sco"));
    xml.writeAttribute(QStringLiteral("href"), LAUNCHER.first());
    for (const QString &file : LAUNCHER + files) {
        xml.writeEmptyElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("href"), file);
    }
    xml.writeEndElement(); // resource
    xml.writeEndElement(); // resources
    xml.writeEndElement(); // manifest
    xml.writeEndDocument();
    return out;
}

bool write(const QString &folder, const QByteArray &definition, const QString &outPath,
           QString *error)
{
    const course::ParseResult parsed = course::XMLData::parse(definition);
    if (!parsed.isOk()) {
        *error = parsed.error().message;
        return false;
    }
    QString title = parsed.xmlData().scorm().getCourseName().trimmed();
    if (title.isEmpty())
        title = QFileInfo(folder).fileName();
    QString skipped;
    QStringList files = courseFiles(folder, &skipped);
    if (!skipped.isEmpty())
        std::fprintf(stderr, "lectern-course: %s\n", qPrintable(skipped));
    const QString outAbsolute = QFileInfo(outPath).absoluteFilePath();
    QStringList packaged;
    for (const QString &file : files) {
        // A package written into the course folder itself does not pack its older self.
        if (QFileInfo(QDir(folder).filePath(file)).absoluteFilePath() != outAbsolute)
            packaged << COURSE + file;
    }

    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    ZipWriter zip(&out);
    const QDateTime now = QDateTime::currentDateTime();
    bool ok = zip.add(QStringLiteral("imsmanifest.xml"),
                      manifest(title, masteryScoreOf(parsed.xmlData()), packaged), now);
    for (const QString &name : LAUNCHER) {
        QFile resource(QStringLiteral(":/launcher/") + name);
        ok = ok && resource.open(QIODevice::ReadOnly) && zip.add(name, resource.readAll(), now);
    }
    for (const QString &name : packaged) {
        if (!ok)
            break;
        QFile file(QDir(folder).filePath(name.mid(COURSE.size())));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        ok = zip.add(name, file.readAll(), QFileInfo(file).lastModified());
    }
    if (!ok || !zip.finish()) {
        *error
            = zip.error().isEmpty() ? QStringLiteral("the launcher page is missing") : zip.error();
        return false;
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace package

// lectern-course: what a course maker needs to know about a course folder.
//   inspect DIR   the course as the player reads it, as JSON
//   check DIR     what will not work, one finding a line; exit 0 clean, 1 findings, 2 unreadable
//   package DIR OUT.zip   a SCORM 1.2 package of the course (checked first; refused with errors)
#include "Check.h"
#include "CourseFolder.h"
#include "Inspect.h"
#include "Package.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int CLEAN = 0;
constexpr int FINDINGS = 1;
constexpr int UNREADABLE = 2;

void print(FILE *stream, const QString &line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

int usage()
{
    print(stderr,
          QStringLiteral("usage: lectern-course inspect DIR\n"
                         "       lectern-course check DIR\n"
                         "       lectern-course package DIR OUT.zip"));
    return UNREADABLE;
}

QString where(const Finding &finding)
{
    QString at = (finding.file.isEmpty() ? coursefolder::DEFINITION : finding.file)
        + QLatin1Char(':') + QString::number(finding.line);
    if (finding.column > 0)
        at += QLatin1Char(':') + QString::number(finding.column);
    return at;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString &command = args.at(1);
    const QString folder = args.at(2);
    const bool packaging = command == QLatin1String("package");
    if (args.size() != (packaging ? 4 : 3))
        return usage();
    if (command != QLatin1String("inspect") && command != QLatin1String("check") && !packaging)
        return usage();

    QByteArray bytes;
    QString reason;
    switch (coursefolder::readDefinition(folder, bytes, reason)) {
    case coursefolder::ReadStatus::Unreadable:
        print(stderr, QStringLiteral("lectern-course: ") + reason);
        return UNREADABLE;
    case coursefolder::ReadStatus::TooLarge:
        print(command != QLatin1String("inspect") ? stdout : stderr,
              coursefolder::DEFINITION + QStringLiteral(":1:1: ") + reason);
        return FINDINGS;
    case coursefolder::ReadStatus::Read:
        break;
    }

    if (command == QLatin1String("inspect")) {
        const course::ParseResult parsed = course::XMLData::parse(bytes);
        if (!parsed.isOk()) {
            const course::ParseError &error = parsed.error();
            print(stderr,
                  QStringLiteral("%1:%2:%3: %4")
                      .arg(coursefolder::DEFINITION)
                      .arg(error.line)
                      .arg(error.column)
                      .arg(error.message));
            return FINDINGS;
        }
        const QByteArray json = inspectCourse(parsed.xmlData());
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        return CLEAN;
    }

    const QList<Finding> findings = checkCourse(folder, bytes);
    for (const Finding &finding : findings)
        print(stdout, where(finding) + QStringLiteral(": ") + finding.message);
    if (!packaging || !findings.isEmpty()) {
        if (packaging)
            print(stderr,
                  QStringLiteral("lectern-course: the course has errors; no package is "
                                 "written"));
        return findings.isEmpty() ? CLEAN : FINDINGS;
    }
    QString error;
    if (!package::write(folder, bytes, args.at(3), &error)) {
        print(stderr, QStringLiteral("lectern-course: ") + error);
        return UNREADABLE;
    }
    return CLEAN;
}

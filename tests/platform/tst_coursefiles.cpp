#include "platform/CourseFiles.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using platform::CourseFiles;

namespace {
QStringList g_log;
void collectLog(const QString &line)
{
    g_log << line;
}
} // namespace

class TestCourseFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::setLogSink(collectLog); }
    void init() { g_log.clear(); }

    void resolve_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("absoluteCoursePath");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // empty: refused

        const QString local = "/srv/course";
        QTest::newRow("relative") << local << ""
                                  << "images/a.jpg"
                                  << "file:///srv/course/images/a.jpg";
        QTest::newRow("movie name") << local << ""
                                    << "Book.swf"
                                    << "file:///srv/course/Book.qml";
        QTest::newRow("movie name, any case") << local << ""
                                              << "media/Intro.SWF"
                                              << "file:///srv/course/media/Intro.qml";
        QTest::newRow("inner dots") << local << ""
                                    << "a/../b/./c.png"
                                    << "file:///srv/course/b/c.png";
        QTest::newRow("backslashes") << local << ""
                                     << "images\\b.png"
                                     << "file:///srv/course/images/b.png";
        QTest::newRow("leaves the folder") << local << ""
                                           << "../secret.txt"
                                           << "";
        QTest::newRow("leaves through a folder") << local << ""
                                                 << "images/../../etc/passwd"
                                                 << "";
        // Nothing is decoded: "%2e%2e" is a folder of that name inside the course.
        QTest::newRow("encoded dots") << local << ""
                                      << "%2e%2e/%2E%2E/etc/passwd"
                                      << "file:///srv/course/%252e%252e/%252E%252E/etc/passwd";
        QTest::newRow("backslash dots") << local << ""
                                        << "..\\..\\etc\\passwd"
                                        << "";
        QTest::newRow("absolute elsewhere") << local << ""
                                            << "/etc/passwd"
                                            << "";
        QTest::newRow("other scheme") << local << ""
                                      << "http://evil.example/x.qml"
                                      << "";
        QTest::newRow("a name with # ? %") << local << ""
                                           << "images/photo #1?%41.jpg"
                                           << "file:///srv/course/images/photo %231%3F%2541.jpg";
        QTest::newRow("absolute inside") << local << ""
                                         << "/srv/course/x.png"
                                         << "file:///srv/course/x.png";
        QTest::newRow("sibling folder with the same start") << local << ""
                                                            << "/srv/course2/x.png"
                                                            << "";

        // A course path set by the host goes in front of every relative path, once.
        QTest::newRow("course path") << local << "courses/c1/"
                                     << "xml/information.xml"
                                     << "file:///srv/course/courses/c1/xml/information.xml";
        QTest::newRow("course path, a folder of the same name")
            << local << "courses/c1/"
            << "courses/c1/x.png"
            << "file:///srv/course/courses/c1/courses/c1/x.png";
        QTest::newRow("course path, escaping") << local << "courses/c1/"
                                               << "../c2/x.png"
                                               << "";
        QTest::newRow("absolute course path") << local << "/data/c9/"
                                              << "intro.swf"
                                              << "file:///data/c9/intro.qml";
        QTest::newRow("absolute course path, written out") << local << "/data/c9/"
                                                           << "/data/c9/intro.swf"
                                                           << "file:///data/c9/intro.qml";

        const QString web = "https://courses.example.com/c1/";
        QTest::newRow("web") << web << ""
                             << "images/a.jpg"
                             << "https://courses.example.com/c1/images/a.jpg";
        QTest::newRow("web movie") << web << ""
                                   << "movies/Blocks3D.swf"
                                   << "https://courses.example.com/c1/movies/Blocks3D.qml";
        // A course path names a file: "#", "?" and "%" are characters of the name.
        QTest::newRow("web, a name with # ? %")
            << web << ""
            << "images/photo #1?%41.jpg"
            << "https://courses.example.com/c1/images/photo %231%3F%2541.jpg";
        QTest::newRow("web, a movie with ? in its name")
            << web << ""
            << "Blocks3D.swf?v=2"
            << "https://courses.example.com/c1/Blocks3D.swf%3Fv=2";
        QTest::newRow("web, a full address keeps its query")
            << web << ""
            << "https://courses.example.com/c1/Blocks3D.swf?v=2"
            << "https://courses.example.com/c1/Blocks3D.qml?v=2";
        QTest::newRow("web, leaving") << web << ""
                                      << "../c2/a.jpg"
                                      << "";
        QTest::newRow("web, other host") << web << ""
                                         << "https://other.example.com/c1/a.jpg"
                                         << "";
        QTest::newRow("web, other port") << web << ""
                                         << "https://courses.example.com:8443/c1/a.jpg"
                                         << "";
        QTest::newRow("web, same folder absolute") << web << ""
                                                   << "https://courses.example.com/c1/b/a.jpg"
                                                   << "https://courses.example.com/c1/b/a.jpg";
        QTest::newRow("web course path") << local << "http://host.example/c3/"
                                         << "a.png"
                                         << "http://host.example/c3/a.png";
        QTest::newRow("no folder") << ""
                                   << ""
                                   << "a.png"
                                   << "";
    }

    void resolve()
    {
        QFETCH(QString, base);
        QFETCH(QString, absoluteCoursePath);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const CourseFiles files(base, absoluteCoursePath);
        const auto url = files.resolve(path);
        if (expected.isEmpty()) {
            QVERIFY2(!url, qPrintable(url ? url->toString() : QString()));
            QCOMPARE(g_log.size(), 1);
            QVERIFY(g_log.first().startsWith("> CourseFiles > resolve > refused " + path));
        } else {
            QVERIFY(url);
            QCOMPARE(url->toString(), expected);
            QVERIFY(g_log.isEmpty());
        }
    }

    // Links and special files are made here, in a folder beside the course:
    //   course/inside.png, course/link-in.png -> inside.png, course/link-out.png -> ../secret.png,
    //   course/sub -> ../elsewhere (a folder), course/dangling.png -> ../nothing, course/fifo.png
    void linksAndSpecialFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why"); // empty: allowed
        QTest::newRow("regular file") << "inside.png"
                                      << "";
        QTest::newRow("link to a file inside") << "link-in.png"
                                               << "";
        QTest::newRow("link to a file outside") << "link-out.png"
                                                << "outside the course folder";
        QTest::newRow("file in a linked folder outside") << "sub/x.png"
                                                         << "outside the course folder";
        QTest::newRow("missing file in a linked folder outside") << "sub/missing.png"
                                                                 << "outside the course folder";
        QTest::newRow("link that leads nowhere") << "dangling.png"
                                                 << "outside the course folder";
        QTest::newRow("FIFO") << "fifo.png"
                              << "not a regular file";
    }
    void linksAndSpecialFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        QTemporaryDir top;
        const QDir dir(top.path());
        QVERIFY(dir.mkpath("course") && dir.mkpath("elsewhere"));
        for (const char *file : {"course/inside.png", "secret.png", "elsewhere/x.png"}) {
            QFile created(dir.filePath(file));
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link("inside.png", dir.filePath("course/link-in.png")));
        QVERIFY(QFile::link("../secret.png", dir.filePath("course/link-out.png")));
        QVERIFY(QFile::link("../elsewhere", dir.filePath("course/sub")));
        QVERIFY(QFile::link("../nothing", dir.filePath("course/dangling.png")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("course/fifo.png")).constData(), 0600), 0);

        // The course folder is reached through a link of its own: that one is the host's.
        QVERIFY(QFile::link(dir.filePath("course"), dir.filePath("course-link")));
        for (const QString &base : {dir.filePath("course"), dir.filePath("course-link")}) {
            g_log.clear();
            const CourseFiles files(base);
            const auto url = files.resolve(path);
            QCOMPARE(bool(url), why.isEmpty());
            QCOMPARE(files.contains(QUrl::fromLocalFile(QDir(base).filePath(path))), why.isEmpty());
            if (!why.isEmpty())
                QVERIFY2(g_log.join('\n').contains(why), qPrintable(g_log.join('\n')));
        }
    }

    void movieNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("swf") << "intro.swf"
                             << "intro.qml";
        QTest::newRow("upper case") << "a/B.SWF"
                                    << "a/B.qml";
        QTest::newRow("picture") << "a/b.jpg"
                                 << "a/b.jpg";
        QTest::newRow("swf in the middle") << "swf.png"
                                           << "swf.png";
    }

    void movieNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(CourseFiles::movieFileName(path), name);
    }

    void currentIsShared()
    {
        CourseFiles::setCurrent(CourseFiles("/srv/x", ""));
        QCOMPARE(CourseFiles::current().root().toString(), QStringLiteral("file:///srv/x/"));
        QVERIFY(CourseFiles::current().contains(QUrl("file:///srv/x/a/b.qml")));
        QVERIFY(!CourseFiles::current().contains(QUrl("file:///srv/xy/a.qml")));
        CourseFiles::setCurrent(CourseFiles());
        QVERIFY(CourseFiles::current().root().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCourseFiles)
#include "tst_coursefiles.moc"

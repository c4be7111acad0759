/*
 * Checks that requests for addresses inside one folder are answered by an installed relay, and
 * that an HttpLoader cannot tell the difference from a server. Before each test row a FolderRelay
 * over a temporary folder is installed for a fixed https address; afterwards it is uninstalled.
 * pathOf() alone decides which addresses belong to the relay, and the loader tests then follow
 * bytes, progress, status and errors through the loader's signals. The relay's list of requested
 * paths shows when a file came from the run's copy instead.
 */
#include "FolderRelay.h"

#include "platform/FileRelay.h"
#include "platform/HttpLoader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::FileRelay;
using platform::HttpLoader;

namespace {
// The closing slash matters: it keeps "coursework/" from passing as part of "course/".
const QString FOLDER = QStringLiteral("https://lms.example.com/pkg/7/course/");
} // namespace

class TestFileRelay : public QObject
{
    Q_OBJECT
    QTemporaryDir _dir;
    // The test holds the owning pointer, so resetting it destroys the relay even while it is
    // installed.
    std::shared_ptr<FolderRelay> _relay;

    void write(const QString &path, const QByteArray &bytes)
    {
        QDir(_dir.path()).mkpath(QFileInfo(path).path());
        QFile file(_dir.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void init()
    {
        // A new relay for each row also starts with an empty list of requested files.
        _relay = std::make_shared<FolderRelay>(_dir.path(), 4);
        FileRelay::install(_relay, QUrl(FOLDER));
    }
    void cleanup()
    {
        // Uninstalled before it is released, so the next row does not meet the old registration.
        FileRelay::install(nullptr, {});
        _relay.reset();
    }

    // Only addresses inside the folder go through the relay, as paths inside it.
    void pathOf_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("path"); // empty: not the relay's
        QTest::newRow("a course file") << FOLDER + "xml/information.xml"
                                       << "xml/information.xml";
        // The relay gets a file name, not a piece of a URL, so "%20" and "%233" arrive as a space
        // and "#3".
        QTest::newRow("a name with a space and #") << FOLDER + "images/sign%20%233.png"
                                                   << "images/sign #3.png";
        QTest::newRow("the folder itself") << FOLDER << "";
        QTest::newRow("a folder beside it") << "https://lms.example.com/pkg/7/coursework/x.xml"
                                            << "";
        QTest::newRow("a way out") << FOLDER + "../secret.xml"
                                   << "";
        QTest::newRow("an empty step") << FOLDER + "xml//information.xml"
                                       << "";
        // A path inside the folder has no place for a query, so the address is left to others
        // instead of losing it.
        QTest::newRow("a query") << FOLDER + "xml/information.xml?session=1"
                                 << "";
        QTest::newRow("plain http") << "http://lms.example.com/pkg/7/course/a.xml"
                                    << "";
        QTest::newRow("another port") << "https://lms.example.com:8443/pkg/7/course/a.xml"
                                      << "";
        QTest::newRow("another host") << "https://cdn.example.com/pkg/7/course/a.xml"
                                      << "";
    }
    void pathOf()
    {
        QFETCH(QString, address);
        QFETCH(QString, path);
        const auto found = FileRelay::pathOf(QUrl(address));
        QCOMPARE(found.value_or(QString()), path);
        // Compared separately because value_or() makes a missing path and an empty one look alike.
        QCOMPARE(found.has_value(), !path.isEmpty());
    }

    // A loader gets the file as from a server: with its progress, refused past its
    // maximum, failing with the relay's status; each file is asked for once a run.
    void aLoaderGetsFilesThroughTheRelay()
    {
        write("xml/information.xml", "<screens>0123456789</screens>");
        HttpLoader loader;
        QSignalSpy completed(&loader, &HttpLoader::completed);
        QSignalSpy progress(&loader, &HttpLoader::progress);
        QSignalSpy status(&loader, &HttpLoader::httpStatus);
        loader.load(QUrl(FOLDER + "xml/information.xml"));
        // wait() only notices a signal that arrives while it runs, so the loader must not emit
        // completed() from within load(). The same holds for the second load, which is served from
        // the copy.
        QVERIFY(completed.wait(5000));
        QCOMPARE(completed.first().first().toByteArray(), "<screens>0123456789</screens>");
        QVERIFY(!progress.isEmpty());
        // The content is 29 bytes: 9 for the opening tag, 10 digits and 10 for the closing tag.
        // The last progress reports all of them, with the same total.
        QCOMPARE(progress.last().value(0).toLongLong(), 29);
        QCOMPARE(progress.last().value(1).toLongLong(), 29);
        QCOMPARE(status.first().first().toInt(), 200);
        QCOMPARE(_relay->asked, QStringList {"xml/information.xml"});

        loader.load(QUrl(FOLDER + "xml/information.xml"));
        QVERIFY(completed.wait(5000));
        QCOMPARE(completed.last().first().toByteArray(), "<screens>0123456789</screens>");
        QCOMPARE(_relay->asked.size(), 1); // the run's copy

        QSignalSpy failed(&loader, &HttpLoader::ioError);
        // The limit of 10 is below the 29 bytes and is set on a file the run already has, so a
        // copy is measured like a fresh answer.
        loader.setMaximumSize(10);
        loader.load(QUrl(FOLDER + "xml/information.xml"));
        QVERIFY(failed.wait(5000));
        QVERIFY2(failed.last().first().toString().contains("larger than"),
                 qPrintable(failed.last().first().toString()));
        // Lifted again so that the next failure comes from the status and not from the size.
        loader.setMaximumSize(0);

        loader.load(QUrl(FOLDER + "xml/missing.xml"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(status.last().first().toInt(), 404);
        QVERIFY(failed.last().first().toString().contains("HTTP 404"));
        // Only the first two loads completed; neither failure also reported success.
        QCOMPARE(completed.size(), 2);
    }

    // A relay that goes with a request under way fails it: nothing waits for ever.
    void aRelayThatGoesFailsItsFiles()
    {
        HttpLoader loader;
        QSignalSpy failed(&loader, &HttpLoader::ioError);
        loader.load(QUrl(FOLDER + "xml/information.xml"));
        _relay.reset(); // the installed relay was the last owner
        // QTRY_COMPARE accepts an error already emitted as well as one still to come, and the
        // exact count of 1 shows that the failure is not reported twice by then.
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY2(failed.first().first().toString().contains("no relay"),
                 qPrintable(failed.first().first().toString()));
    }
};

QTEST_GUILESS_MAIN(TestFileRelay)
#include "tst_filerelay.moc"

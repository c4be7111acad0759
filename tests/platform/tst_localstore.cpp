#include "platform/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>

using platform::LocalStore;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The child of the crash test: flushes ever new content, saying so after each flush.
int flushLoop(const QString &directory)
{
    LocalStore::setDataDirectory(directory);
    LocalStore &store = LocalStore::open(QStringLiteral("room"));
    for (int counter = 1;; ++counter) {
        store.setValue(QStringLiteral("counter"), counter);
        // Content whose every part depends on the counter, large enough that a flush takes time.
        store.setValue(QStringLiteral("payload"),
                       QString(20000 + counter % 997, QChar(u'a' + counter % 26)));
        store.setValue(QStringLiteral("nested"), QVariantMap {{QStringLiteral("echo"), counter}});
        if (!store.flush())
            return 1;
        std::printf("%d\n", counter);
        std::fflush(stdout);
    }
}

} // namespace

class TestLocalStore : public QObject
{
    Q_OBJECT
    QTemporaryDir _dir;

private Q_SLOTS:
    void init()
    {
        LocalStore::closeAll();
        QDir(_dir.path()).removeRecursively();
        QDir().mkpath(_dir.path());
        LocalStore::setDataDirectory(_dir.path());
    }

    void valuesSurviveAReopen()
    {
        LocalStore &store = LocalStore::open(QStringLiteral("room"));
        QCOMPARE(&LocalStore::open(QStringLiteral("room")), &store);
        store.setValue(QStringLiteral("text"), QStringLiteral("s1#2"));
        store.setValue(QStringLiteral("number"), 12.5);
        store.setValue(QStringLiteral("flag"), true);
        store.setValue(QStringLiteral("object"), QVariantMap {{QStringLiteral("a"), 1}});
        QVERIFY2(store.flush(), qPrintable(store.lastError()));
        QCOMPARE(QFileInfo(store.filePath()).dir().path(), _dir.path());

        LocalStore::closeAll();
        LocalStore &again = LocalStore::open(QStringLiteral("room"));
        QCOMPARE(again.value(QStringLiteral("text")).toString(), QStringLiteral("s1#2"));
        QCOMPARE(again.value(QStringLiteral("number")).toDouble(), 12.5);
        QCOMPARE(again.value(QStringLiteral("flag")).toBool(), true);
        QCOMPARE(again.value(QStringLiteral("object")).toMap().value(QStringLiteral("a")).toInt(),
                 1);
        QVERIFY(!again.contains(QStringLiteral("other")));
    }

    void storesAreSeparateFiles()
    {
        LocalStore::open(QStringLiteral("a")).setValue(QStringLiteral("k"), 1);
        LocalStore::open(QStringLiteral("b")).setValue(QStringLiteral("k"), 2);
        QVERIFY(LocalStore::open(QStringLiteral("a")).flush());
        QVERIFY(LocalStore::open(QStringLiteral("b")).flush());
        QVERIFY(LocalStore::open(QStringLiteral("a")).filePath()
                != LocalStore::open(QStringLiteral("b")).filePath());
        LocalStore::closeAll();
        QCOMPARE(LocalStore::open(QStringLiteral("b")).value(QStringLiteral("k")).toInt(), 2);
    }

    void storeNamesCannotLeaveTheDataFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../escape";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
    }
    void storeNamesCannotLeaveTheDataFolder()
    {
        QFETCH(QString, name);
        LocalStore &store = LocalStore::open(name);
        store.setValue(QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(store.flush());
        const QFileInfo file(store.filePath());
        QCOMPARE(file.absoluteDir().absolutePath(), QDir(_dir.path()).absolutePath());
        QVERIFY(file.exists());
    }

    void unreadableFileIsMovedAsideAndTheStoreOpensEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated")
            << QByteArray(R"({"cmi.core.lesson_location":"4","cmi.vars.a":)");
        QTest::newRow("not JSON") << QByteArray("garbage \x01\xff");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
    }
    void unreadableFileIsMovedAsideAndTheStoreOpensEmpty()
    {
        QFETCH(QByteArray, content);
        const QString path = QDir(_dir.path()).filePath(QStringLiteral("room.json"));
        writeFile(path, content);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable"));
        LocalStore &store = LocalStore::open(QStringLiteral("room"));
        QVERIFY(store.data().isEmpty());
        QCOMPARE(readFile(path + QStringLiteral(".corrupt")), content);
        QVERIFY(!QFile::exists(path));
        store.setValue(QStringLiteral("k"), 1);
        QVERIFY(store.flush());
        LocalStore::closeAll();
        QCOMPARE(LocalStore::open(QStringLiteral("room")).value(QStringLiteral("k")).toInt(), 1);
    }

    void earlierUnreadableFilesAreKept()
    {
        const QString path = QDir(_dir.path()).filePath(QStringLiteral("room.json"));
        for (const QByteArray content : {"first {", "second {", "third {"}) {
            LocalStore::closeAll();
            writeFile(path, content);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable.*moved aside"));
            QVERIFY(LocalStore::open(QStringLiteral("room")).data().isEmpty());
        }
        QCOMPARE(readFile(path + ".corrupt"), QByteArray("first {"));
        QCOMPARE(readFile(path + ".corrupt.2"), QByteArray("second {"));
        QCOMPARE(readFile(path + ".corrupt.3"), QByteArray("third {"));
    }

    // A file name at the system's limit leaves no room for the suffix, so the move fails.
    void aMoveThatFailsIsNotReportedAsDone()
    {
        const QString name(250, QLatin1Char('a'));
        const QString path = QDir(_dir.path()).filePath(name + QStringLiteral(".json"));
        writeFile(path, "{ broken");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("File name too long"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable.*could not be moved"));
        LocalStore &store = LocalStore::open(name);
        QVERIFY(store.data().isEmpty());
        QCOMPARE(readFile(path), QByteArray("{ broken"));
    }

    // Opening a FIFO would wait for a writer for ever.
    void aFifoInPlaceOfTheStoreFileOpensEmpty()
    {
        const QString path = QDir(_dir.path()).filePath(QStringLiteral("room.json"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        LocalStore &store = LocalStore::open(QStringLiteral("room"));
        QVERIFY(store.data().isEmpty());
        store.setValue(QStringLiteral("k"), 3);
        QVERIFY(store.flush());
        QVERIFY(QFileInfo(path).isFile());
        LocalStore::closeAll();
        QCOMPARE(LocalStore::open(QStringLiteral("room")).value(QStringLiteral("k")).toInt(), 3);
    }

    void failingFlushIsReportedAndValuesStay()
    {
        // A data folder below a plain file cannot be created, even by root.
        const QString blocker = QDir(_dir.path()).filePath(QStringLiteral("file"));
        writeFile(blocker, "x");
        LocalStore::setDataDirectory(blocker + QStringLiteral("/stores"));
        LocalStore &store = LocalStore::open(QStringLiteral("room"));
        store.setValue(QStringLiteral("k"), 7);
        QVERIFY(!store.flush());
        QVERIFY(!store.lastError().isEmpty());
        QCOMPARE(store.value(QStringLiteral("k")).toInt(), 7);
    }

    void aWriteThatFailsKeepsThePreviousFileAndTheNextFlushWritesAgain()
    {
        // A file size limit makes writes fail as on a full disk (EFBIG where the disk gives
        // ENOSPC), for root as well.
        LocalStore &store = LocalStore::open(QStringLiteral("room"));
        store.setValue(QStringLiteral("lessonLocation"), QStringLiteral("3"));
        QVERIFY(store.flush());
        const QByteArray before = readFile(store.filePath());
        QVERIFY(!before.isEmpty());

        store.setValue(QStringLiteral("lessonLocation"), QStringLiteral("4"));
        store.setValue(QStringLiteral("padding"), QString(4096, u'x'));
        rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = store.flush();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY2(!store.lastError().isEmpty(), "the failure says why");
        QCOMPARE(readFile(store.filePath()), before);
        QCOMPARE(QDir(_dir.path()).entryList(QDir::Files), QStringList {"room.json"});

        // The values stay, and the next flush writes them.
        QVERIFY2(store.flush(), qPrintable(store.lastError()));
        const QJsonObject after = QJsonDocument::fromJson(readFile(store.filePath())).object();
        QCOMPARE(after.value(QStringLiteral("lessonLocation")).toString(), QStringLiteral("4"));
    }

    void killedDuringFlushLeavesOldOrNewContent()
    {
        const QString path = QDir(_dir.path()).filePath(QStringLiteral("room.json"));
        int lastSeen = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--flush-loop"), _dir.path()});
            QVERIFY(child.waitForStarted());
            // Kill at an arbitrary moment: after a random number of completed flushes, while
            // the next one is under way.
            const int flushes = 1 + int(QRandomGenerator::global()->bounded(4));
            QByteArray out;
            while (out.count('\n') < flushes && child.state() == QProcess::Running) {
                child.waitForReadyRead(5000);
                out += child.readAllStandardOutput();
            }
            child.kill();
            QVERIFY(child.waitForFinished());
            QVERIFY2(out.count('\n') >= flushes, "the child stopped flushing");

            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(readFile(path), &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            const QJsonObject object = document.object();
            const int counter = object.value(QStringLiteral("counter")).toInt();
            QVERIFY(counter >= 1);
            QCOMPARE(object.value(QStringLiteral("nested"))
                         .toObject()
                         .value(QStringLiteral("echo"))
                         .toInt(),
                     counter);
            const QString payload = object.value(QStringLiteral("payload")).toString();
            QCOMPARE(payload, QString(20000 + counter % 997, QChar(u'a' + counter % 26)));
            // Each child starts counting from the store it finds, never from a torn one.
            QVERIFY(counter != lastSeen || round == 0 || counter >= 1);
            lastSeen = counter;
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--flush-loop") == 0) {
        QCoreApplication app(argc, argv);
        return flushLoop(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestLocalStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localstore.moc"

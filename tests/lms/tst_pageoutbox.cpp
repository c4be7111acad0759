#include "FileSizeLimit.h"

#include "lms/PageOutbox.h"

#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "tracking/SCORMApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using lms::PageOutbox;

namespace {

const QString COURSE = QStringLiteral("https://lms.example.com/pkg/7/course/");
const QString LEARNER = QStringLiteral("learner-7");

QStringList listed(const PageOutbox &outbox)
{
    QStringList out;
    for (const PageOutbox::Command &command : outbox.commands())
        out << QStringLiteral("%1 %2 %3")
                   .arg(command.seq)
                   .arg(command.name, command.argument.toString());
    return out;
}

QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPageOutbox : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> _data;

private Q_SLOTS:
    void initTestCase()
    {
        platform::setLogSink([](const QString &line) { logLines() << line; });
    }
    void init()
    {
        logLines().clear();
        _data = std::make_unique<QTemporaryDir>();
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_data->path());
    }

    // What the page has not confirmed is there for the next run, in order; what it confirmed
    // is not; and numbers only rise, across runs and the journal's rewrites, so the page never
    // mistakes a new command for one it applied.
    void unconfirmedCommandsOutliveTheRun()
    {
        QString id;
        {
            PageOutbox outbox(COURSE, LEARNER);
            id = outbox.id();
            QCOMPARE(outbox.add(u"LMSSetValue"_qs, u"cmi.vars.a,1"_qs), 1);
            QCOMPARE(outbox.add(u"CMISetLocation"_qs, 2), 2);
            QCOMPARE(outbox.add(u"LMSCommit"_qs, QVariant()), 3);
            outbox.sync();
            outbox.confirm(1);
        }
        {
            PageOutbox outbox(COURSE, LEARNER);
            QCOMPARE(outbox.id(), id);
            QCOMPARE(listed(outbox), (QStringList {u"2 CMISetLocation 2"_qs, u"3 LMSCommit "_qs}));
            outbox.confirm(3);
            QVERIFY(outbox.isEmpty());
        }
        PageOutbox outbox(COURSE, LEARNER);
        QVERIFY(outbox.isEmpty());
        QCOMPARE(outbox.id(), id);
        QCOMPARE(outbox.add(u"LMSCommit"_qs, QVariant()), 4);
        // Another learner's outbox is apart.
        PageOutbox other(COURSE, u"someone-else"_qs);
        QVERIFY(other.isEmpty());
        QVERIFY(other.id() != id);
        QVERIFY(other.filePath() != outbox.filePath());
    }

    // A power loss in the middle of an append leaves a torn last line: it is left out, and
    // what came before it stays.
    void aTornLastLineIsLeftOut()
    {
        QString path;
        {
            PageOutbox outbox(COURSE, LEARNER);
            outbox.add(u"CMISetLocation"_qs, 5);
            outbox.sync();
            path = outbox.filePath();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("{\"seq\":2,\"name\":\"CMISetLoc");
        file.close();
        PageOutbox outbox(COURSE, LEARNER);
        QCOMPARE(listed(outbox), QStringList {u"1 CMISetLocation 5"_qs});
        QCOMPARE(outbox.add(u"LMSCommit"_qs, QVariant()), 2);
    }

    // A full disk: a rewrite that fails keeps the journal as it was; an append that fails (with
    // part of its line in the file) is told and closes the journal to appends, which would join
    // that part; each sync tries the rewrite again, and once the disk has room nothing is lost.
    void aFullDiskLosesNothing()
    {
        QString path;
        {
            PageOutbox outbox(COURSE, LEARNER);
            path = outbox.filePath();
            for (int i = 1; i <= 3; ++i)
                outbox.add(u"CMISetLocation"_qs, i);
            QVERIFY(outbox.sync());
            outbox.confirm(1);
        }
        const QByteArray before = readFile(path);
        {
            // The next run begins with a rewrite, which the full disk refuses.
            FileSizeLimit limit(32);
            QVERIFY(limit.isSet());
            PageOutbox outbox(COURSE, LEARNER);
            QCOMPARE(listed(outbox),
                     (QStringList {u"2 CMISetLocation 2"_qs, u"3 CMISetLocation 3"_qs}));
            QVERIFY(outbox.isKept()); // the old journal still takes appends
            QCOMPARE(readFile(path), before);
            QCOMPARE(QDir(_data->path()).entryList(QDir::Files),
                     QStringList {QFileInfo(path).fileName()});
        }

        PageOutbox outbox(COURSE, LEARNER);
        const qint64 size = readFile(path).size();
        FileSizeLimit limit(size + 10);
        const QString long4 = u"cmi.vars.note,"_qs + QString(80, u'4');
        QCOMPARE(outbox.add(u"LMSSetValue"_qs, long4), 4);
        QVERIFY(!outbox.isKept());
        QVERIFY2(
            !logLines().filter(u"PageOutbox > add > "_qs).filter(u"bytes written"_qs).isEmpty(),
            qPrintable(logLines().join(u'\n')));
        QCOMPARE(readFile(path).size(), size + 10); // a torn line
        QCOMPARE(outbox.add(u"CMISetLocation"_qs, 5), 5);
        QCOMPARE(readFile(path).size(), size + 10); // nothing joins it
        outbox.confirm(2);
        QVERIFY(!outbox.sync());
        QVERIFY(!outbox.isKept());
        QCOMPARE(readFile(path).size(), size + 10);

        limit.lift();
        QVERIFY(outbox.sync());
        QVERIFY(outbox.isKept());
        const QStringList waiting {u"3 CMISetLocation 3"_qs, u"4 LMSSetValue "_qs + long4,
                                   u"5 CMISetLocation 5"_qs};
        QCOMPARE(listed(outbox), waiting);
        outbox.add(u"LMSCommit"_qs, QVariant());
        QVERIFY(outbox.sync());
        PageOutbox nextRun(COURSE, LEARNER);
        QCOMPARE(listed(nextRun), waiting + QStringList {u"6 LMSCommit "_qs});
        QCOMPARE(nextRun.add(u"LMSCommit"_qs, QVariant()), 7);
    }

    // An outbox kept in the tracking mirror's store by an earlier version moves into its
    // journal, and out of the store.
    void anOutboxInTheStoreMovesToItsJournal()
    {
        const QString key
            = QStringLiteral("page ") + COURSE + QStringLiteral(" learner:") + LEARNER;
        {
            platform::LocalStore &store = platform::LocalStore::open(tracking::SCORMApi::SO_NAME);
            store.setValue(key,
                           QVariantMap {{u"id"_qs, u"old-outbox"_qs},
                                        {u"next"_qs, 8},
                                        {u"commands"_qs,
                                         QVariantList {QVariantList {6, u"CMISetLocation"_qs, 4},
                                                       QVariantList {7, u"LMSCommit"_qs, {}}}}});
            QVERIFY(store.flush());
            platform::LocalStore::closeAll();
        }
        {
            PageOutbox outbox(COURSE, LEARNER);
            QCOMPARE(outbox.id(), u"old-outbox"_qs);
            QCOMPARE(listed(outbox), (QStringList {u"6 CMISetLocation 4"_qs, u"7 LMSCommit "_qs}));
            QCOMPARE(outbox.add(u"LMSCommit"_qs, QVariant()), 8);
        }
        platform::LocalStore::closeAll();
        QVERIFY(!platform::LocalStore::open(tracking::SCORMApi::SO_NAME).contains(key));
        PageOutbox outbox(COURSE, LEARNER);
        QCOMPARE(outbox.id(), u"old-outbox"_qs);
        QCOMPARE(outbox.commands().size(), size_t(3));
    }
};

QTEST_GUILESS_MAIN(TestPageOutbox)
#include "tst_pageoutbox.moc"

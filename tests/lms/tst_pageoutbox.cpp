#include "lms/PageOutbox.h"

#include "platform/LocalStore.h"
#include "tracking/SCORMApi.h"

#include <QFile>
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

} // namespace

class TestPageOutbox : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> _data;

private Q_SLOTS:
    void init()
    {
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

#include "HostingServerProcess.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// A randomised run: sequences of screen changes, variable writes, scores, pauses, server
// outages and faults, and room restarts (clean or killed), each checked at the end against what
// the server holds. Every value the room acknowledged must arrive. The seed is printed; set
// LECTERN_RANDOM_SEED to run one again.
class TestRandomRun : public QObject
{
    Q_OBJECT

    static constexpr int SEQUENCES = 100;

    // What the server must end up holding for one course.
    struct Expected
    {
        int location = -1;
        int newLocation = -1;
        QMap<QString, double> variables;
        int score = 0;
        bool passed = false;
    };

    // Compares, and answers how many expected values the server does not hold.
    static int lost(const Expected &expected, const QJsonObject &stored, QStringList *details)
    {
        int count = 0;
        const auto check = [&](const QString &element, const QString &want) {
            const QJsonValue value = stored.value(element);
            const QString have
                = value.isDouble() ? QString::number(value.toDouble()) : value.toString();
            if (have != want) {
                ++count;
                *details << QStringLiteral("%1: %2 instead of %3").arg(element, have, want);
            }
        };
        // Position 0 is the course's start, which a fetch folds into "no position" by design.
        if (expected.location > 0)
            check("cmi.core.lesson_location", QString::number(expected.location));
        if (expected.newLocation >= 0)
            check("cmi.core.lesson_location_new", QString::number(expected.newLocation));
        for (auto it = expected.variables.cbegin(); it != expected.variables.cend(); ++it)
            check("cmi.vars." + it.key(), QString::number(it.value()));
        if (expected.score != 0)
            check("cmi.core.score.raw", QString::number(expected.score));
        if (expected.passed)
            check("cmi.core.lesson_status", "passed");
        return count;
    }

private Q_SLOTS:
    void everyAcknowledgedValueArrives()
    {
        const quint32 seed = qEnvironmentVariableIsSet("LECTERN_RANDOM_SEED")
            ? quint32(qEnvironmentVariableIntValue("LECTERN_RANDOM_SEED"))
            : 20261101u;
        QRandomGenerator random(seed);
        QTemporaryDir serverFolder;
        QTemporaryDir roomFolder;
        HostingServerProcess server(serverFolder.path(), SEQUENCES);
        QVERIFY2(server.start(), qPrintable(server.errors()));
        const QString sid = server.login();
        QVERIFY(!sid.isEmpty());
        TrackingHostProcess room(QStringLiteral(TRACKING_HOST), roomFolder.path());

        const QStringList faults {"silent", "http500", "redirect", "reset", "empty"};
        QElapsedTimer elapsed;
        elapsed.start();
        int totalLost = 0;
        int values = 0;
        int sequences = 0;
        QStringList details;
        const auto ok = [&room](const QString &command) {
            const QByteArray answer = room.command(command);
            if (answer != "ok")
                qWarning("%s: %s %s", qPrintable(command), answer.constData(),
                         qPrintable(room.errors()));
            return answer == "ok";
        };

        for (; sequences < SEQUENCES; ++sequences) {
            const QString course = QString::number(sequences + 1);
            const QString startRoom = "init " + server.scormUrl(course, sid);
            Expected expected;
            int screen = 0;
            QVERIFY(room.start());
            QVERIFY(ok(startRoom));
            QVERIFY(ok("load"));

            const int steps = 10 + int(random.bounded(15));
            for (int step = 0; step < steps; ++step) {
                const quint32 dice = random.bounded(100);
                if (dice < 35) {
                    // Mostly forward, now and then back; as the room does, only a screen
                    // further than any reached before is recorded.
                    screen = std::max(0, screen + int(random.bounded(5)) - 1);
                    if (screen + 1 > expected.newLocation) {
                        QVERIFY(ok(QStringLiteral("location %1 %2").arg(screen + 1).arg(screen)));
                        expected.newLocation = screen + 1;
                        expected.location = screen;
                    }
                } else if (dice < 50) {
                    const QString name = QStringLiteral("v%1").arg(random.bounded(4));
                    const double value = double(random.bounded(1000)) / 4;
                    QVERIFY(ok(QStringLiteral("var %1 %2").arg(name).arg(value)));
                    expected.variables[name] = value;
                } else if (dice < 55) {
                    const int score = 1 + int(random.bounded(100));
                    QVERIFY(ok(QStringLiteral("score %1").arg(score)));
                    expected.score = score;
                } else if (dice < 58) {
                    QVERIFY(ok("status passed"));
                    expected.passed = true;
                } else if (dice < 73) {
                    QVERIFY(ok("commit"));
                } else if (dice < 81) {
                    const quint32 kind = random.bounded(3);
                    if (kind == 0)
                        server.kill();
                    else if (kind == 1)
                        QVERIFY(server.start(faults.at(int(random.bounded(faults.size())))));
                    else
                        QVERIFY(server.start()); // a restart in the middle of the course
                } else if (dice < 91) {
                    if (random.bounded(2) == 0)
                        room.kill();
                    else
                        QVERIFY2(room.quit(), qPrintable(room.errors()));
                    QVERIFY(room.start());
                    QVERIFY(ok(startRoom));
                    QVERIFY(ok("load"));
                } else {
                    QVERIFY(ok("wait 5000"));
                }
            }

            // The network is back for good: the next load and commit deliver what waits.
            QVERIFY(server.start());
            for (int attempt = 0; attempt < 3; ++attempt) {
                QVERIFY(ok("load"));
                QVERIFY(ok("settle"));
                QVERIFY(ok("commit"));
                QVERIFY(ok("settle"));
                if (!room.state().value("pending").toBool())
                    break;
            }
            QVERIFY2(room.quit(), qPrintable(room.errors()));
            values += (expected.location > 0) + (expected.newLocation >= 0)
                + int(expected.variables.size()) + (expected.score != 0) + int(expected.passed);
            const int lostHere = lost(expected, server.elements(course, sid), &details);
            if (lostHere)
                details << QStringLiteral("(sequence %1)").arg(sequences);
            totalLost += lostHere;
        }

        qInfo("randomised run, seed %u: %d sequences, %d values, %d lost, %lld ms", seed, sequences,
              values, totalLost, elapsed.elapsed());
        QVERIFY2(totalLost == 0, qPrintable(details.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestRandomRun)
#include "tst_random.moc"

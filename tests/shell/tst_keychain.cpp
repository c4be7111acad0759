#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The password's keychain for real: a Secret Service (gnome-keyring, unlocked) on a session bus
// of its own, where a secret written by one process is read by the next; and a machine without
// one, where the secret stays in the writing process's memory and nowhere on disk.
class TestKeychain : public QObject
{
    Q_OBJECT

    QTemporaryDir _home;

    // Runs the shell script with the probe at $PROBE and HOME in a folder of the test's own.
    QString run(const QStringList &command, const QString &script)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", _home.path());
        environment.insert("XDG_DATA_HOME", _home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", _home.filePath("config"));
        environment.insert("PROBE", CREDENTIAL_PROBE);
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command.first(), command.mid(1) + QStringList {"sh", "-c", script});
        if (!process.waitForFinished(60000))
            process.kill();
        return QString::fromUtf8(process.readAll());
    }

    static bool anyFileHolds(const QString &folder, const QByteArray &secret)
    {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void init() { QVERIFY(_home.isValid()); }

    void aSecretServiceKeepsThePasswordAcrossProcesses()
    {
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty()
            || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            QFAIL("dbus-run-session and gnome-keyring-daemon are needed (./dev setup installs "
                  "them)");
        const QString output
            = run({"env", "dbus-run-session", "--"},
                  "printf unlock | gnome-keyring-daemon --unlock --components=secrets >/dev/null;"
                  "\"$PROBE\" write 7password 'pa&ss wörd' && \"$PROBE\" read 7password &&"
                  "\"$PROBE\" remove 7password && \"$PROBE\" read 7password");
        QVERIFY2(output.contains("stored in keychain\n"), qPrintable(output));
        QVERIFY2(output.contains("value: pa&ss wörd\n"), qPrintable(output));
        QVERIFY2(output.contains("removed\nvalue: none\n"), qPrintable(output));
        QVERIFY2(!output.contains("log:"), qPrintable(output));
        // The keyring file holds it encrypted.
        QVERIFY(!anyFileHolds(_home.path(), "pa&ss"));
    }

    void withoutOneThePasswordStaysInMemory()
    {
        const QString output = run({"env"},
                                   "\"$PROBE\" write 7password 'in-memory-only' && \"$PROBE\" read "
                                   "7password");
        QVERIFY2(output.contains("stored in memory\n"), qPrintable(output));
        // One line a run (two processes here).
        QCOMPARE(output.count(QRegularExpression("log: [^\n]*kept in memory for this run only")),
                 2);
        // The next process has no way to it.
        QVERIFY2(output.contains("value: none\n"), qPrintable(output));
        QVERIFY(!anyFileHolds(_home.path(), "in-memory-only"));
    }
};

QTEST_GUILESS_MAIN(TestKeychain)
#include "tst_keychain.moc"

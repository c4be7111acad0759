/*
 * Drives a LoginState through logins, failures, time-outs, logout and restarts, with a scripted
 * HTTP server in the same process. Tests call open(), which seeds the course's store, closes it
 * and loads a new LoginState from it. They then log in, let the server answer, and compare the
 * status, the announced events and the bytes of the store's file. Time-outs run on a virtual clock
 * that the tests advance by hand, while the QTRY_ macros still wait in real time for the sockets.
 * The data folder, the server and the login are renewed for each test, but the virtual clock and
 * the memory-only credential store are set once for the whole run.
 */
#include "ScriptedServer.h"

#include "shell/LoginState.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Clock;
using platform::LocalStore;
using shell::LoginState;

namespace {

// The store that open() seeds and the one onLoad() reads are tied together by this name alone, so
// both must use it.
const QString COURSE = QStringLiteral("7");

// What the login announced, in order.
struct Heard
{
    QStringList events;
    explicit Heard(LoginState &login)
    {
        // The handlers keep a pointer to this object, so a Heard must not be copied or moved once
        // built, and must outlive whatever its login still announces.
        auto &set = login.signalSet();
        set.login().add([this] { events << "login"; });
        set.loginComplete().add([this](bool ok) { events << QString("complete:%1").arg(ok); });
        // The status is read when the signal arrives, so "status:1" also shows that the new status
        // was in place before it was announced.
        set.changeStatus().add(
            [this, &login] { events << QString("status:%1").arg(login.status()); });
        set.logout().add([this] { events << "logout"; });
    }
};

// Reads the bytes on disk, not the values the store holds in memory. A missing file and an empty
// one both give an empty array, so a check that some text is absent proves something only if the
// file is also known to have content.
QByteArray storeFile()
{
    QFile file(LocalStore::open(COURSE).filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The login session against a scripted server: answers, failures, time-outs, the stores.
class TestLoginState : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _data;
    std::unique_ptr<ScriptedServer> _server;
    // Replaced by each open(), which leaves references returned by earlier calls dangling. A test
    // must not touch an earlier login after opening the next.
    std::unique_ptr<LoginState> _login;

    // A login state opened on the course, with what an earlier run stored.
    LoginState &open(const QVariantMap &stored = {})
    {
        // Closing the stores before and after seeding makes onLoad() start from the file, as a new
        // run of the program would.
        LocalStore::closeAll();
        LocalStore &store = LocalStore::open(COURSE);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            store.setValue(it.key(), it.value());
        // With nothing to seed, the file is left as it is. A second open() in the same test
        // therefore finds what the first login stored, which reachabilityReverifies() relies on.
        if (!stored.isEmpty())
            store.flush();
        LocalStore::closeAll();
        _login = std::make_unique<LoginState>();
        // The server's address is looked up at each call, and a test can replace the function
        // after open() to send the login elsewhere.
        _login->loginUrl = [this] {
            return _server->url();
        };
        _login->onLoad(COURSE);
        return *_login;
    }
    void waitForKeychain() { QTRY_VERIFY(!_login->isBusy()); }

    static QVariantMap earlier()
    {
        return {{"sid", "old-session"}, {"email", "old@example.com"}, {"password", "old-secret"}};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both switches must be set before the first LoginState exists. Without the virtual clock,
        // the time-out tests would have to wait out their limits in real seconds.
        Clock::useVirtualTime();
        platform::CredentialStore::useMemoryOnly();
    }
    void init()
    {
        _data = std::make_unique<QTemporaryDir>();
        LocalStore::setDataDirectory(_data->path());
        _server = std::make_unique<ScriptedServer>();
        // The permission is static and would outlast the test that grants it, so each test starts
        // with it withdrawn.
        LoginState::setAllowInsecure(false);
    }
    void cleanup()
    {
        // The login goes before the server: some tests end with a request still open, and it must
        // be dropped while its other end still exists.
        _login.reset();
        _server.reset();
        LocalStore::closeAll();
    }

    void firstStatusFollowsTheStoredEmail()
    {
        LoginState &empty = open();
        QCOMPARE(empty.status(), LoginState::NOT_ATTEMPTED);
        QVERIFY(empty.sessionId().isEmpty());
        // A stored e-mail is enough to start as UNVERIFIED. No request has been made at this
        // point, so the old session id is merely carried over.
        LoginState &stored = open(earlier());
        QCOMPARE(stored.status(), LoginState::UNVERIFIED);
        QCOMPARE(stored.email(), "old@example.com");
        QCOMPARE(stored.sessionId(), "old-session");
        // Values of the wrong kind are no values.
        LoginState &odd = open({{"email", 5}, {"sid", QVariantList {1}}});
        QCOMPARE(odd.status(), LoginState::NOT_ATTEMPTED);
        QVERIFY(odd.sessionId().isEmpty());
    }

    void handlesTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        // This is the flag loginComplete carries: whether the answer could be used, not whether
        // the login was accepted. Status 2 is a refusal and still counts as handled.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("sid"); // stored afterwards

        const auto ok = [](const QByteArray &json) {
            return ScriptedServer::http(json);
        };
        QTest::newRow("verified") << ok("{\"status\":1,\"sid\":\"s-1\"}") << 1 << true << "s-1";
        QTest::newRow("status as text")
            << ok("{\"status\":\"1\",\"sid\":\"s-1\"}") << 1 << true << "s-1";
        QTest::newRow("status 1.0") << ok("{\"status\":1.0,\"sid\":\"s-1\"}") << 1 << true << "s-1";
        QTest::newRow("change password")
            << ok("{\"status\":0,\"sid\":\"s-0\"}") << 0 << true << "s-0";
        // A refusal leaves the stored session id alone, even when the answer brings one, as the
        // next row shows.
        QTest::newRow("invalid") << ok("{\"status\":2}") << 2 << true << "old-session";
        QTest::newRow("invalid with a sid")
            << ok("{\"status\":2,\"sid\":\"x\"}") << 2 << true << "old-session";
        // Every answer that cannot be read is a failed request: the first status, nothing lost.
        const int first = LoginState::UNVERIFIED;
        QTest::newRow("not JSON") << ok("<html>down</html>") << first << false << "old-session";
        QTest::newRow("empty body") << ok("") << first << false << "old-session";
        QTest::newRow("JSON array")
            << ok("[{\"status\":1,\"sid\":\"x\"}]") << first << false << "old-session";
        QTest::newRow("no status") << ok("{\"sid\":\"x\"}") << first << false << "old-session";
        QTest::newRow("status object")
            << ok("{\"status\":{},\"sid\":\"x\"}") << first << false << "old-session";
        QTest::newRow("status word")
            << ok("{\"status\":\"yes\",\"sid\":\"x\"}") << first << false << "old-session";
        QTest::newRow("status 3") << ok("{\"status\":3,\"sid\":\"x\"}") << first << false
                                  << "old-session";
        // Cut down to an integer, 0.5 would become 0 and pass for CHANGE_PASSWORD, so fractions
        // have to be refused before any conversion.
        QTest::newRow("status 0.5")
            << ok("{\"status\":0.5,\"sid\":\"x\"}") << first << false << "old-session";
        // 1e17 is a whole number but does not fit an int, so the range must be checked before
        // converting.
        QTest::newRow("status past int")
            << ok("{\"status\":1e17,\"sid\":\"x\"}") << first << false << "old-session";
        // An accepting status needs a session id that is a string. Here it is absent, and in the
        // next row it is a number; both fail the whole answer.
        QTest::newRow("verified without sid")
            << ok("{\"status\":1}") << first << false << "old-session";
        QTest::newRow("sid a number")
            << ok("{\"status\":1,\"sid\":12}") << first << false << "old-session";
        // The body alone would be a valid login, so it is the HTTP status that makes this row
        // fail.
        QTest::newRow("HTTP 500") << ScriptedServer::http("{\"status\":1,\"sid\":\"x\"}", 500)
                                  << first << false << "old-session";
        QTest::newRow("throttled")
            << ScriptedServer::http("{}", 429) << first << false << "old-session";
        // A 307 asks the client to repeat the POST with its body, which would hand the password to
        // the other address. The redirect has to end as a failed request instead.
        QTest::newRow("redirect elsewhere")
            << ScriptedServer::http("", 307, "Location: http://127.0.0.2:9/steal\r\n") << first
            << false << "old-session";
        // The JSON is well formed and would verify the login. Its padding of 2 << 20, or 2097152,
        // bytes is what gets it refused.
        QTest::newRow("2 MiB body")
            << ok("{\"status\":1,\"sid\":\"x\",\"pad\":\"" + QByteArray(2 << 20, 'x') + "\"}")
            << first << false << "old-session";
    }
    void handlesTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(bool, handled);
        QFETCH(QString, sid);
        LoginState &login = open(earlier());
        Heard heard(login);
        _server->answer = answer;
        login.login("Ann@Example.com", "pa&ss=wo%rd");
        QTRY_VERIFY(!login.inProgress());
        QCOMPARE(heard.events.last(), QString("complete:%1").arg(handled));
        QCOMPARE(login.status(), status);
        QCOMPARE(login.sessionId(), sid);
        // Sent as typed, every field encoded.
        QCOMPARE(_server->body(0), QByteArray("uName=Ann%40Example.com&pswrd=pa%26ss%3Dwo%25rd"));
        // One request for every row: a failed answer is not retried by itself.
        QCOMPARE(_server->completeRequests(), 1);
        // Only statuses 1 and 0 replace the stored e-mail, and they store it in lower case
        // although it was sent as typed. After a refusal or a failure the earlier address stays.
        const bool accepted
            = status == LoginState::VERIFIED || status == LoginState::CHANGE_PASSWORD;
        QCOMPARE(login.email(), accepted ? "ann@example.com" : "old@example.com");
        QVERIFY(login.hasPassword()); // the new one, or the one kept from before
        // Picks out the throttled row by the code in its HTTP status line.
        if (answer.contains(" 429 "))
            QCOMPARE(login.lastFailure(), LoginState::Failure::Throttled);
        waitForKeychain();
        // The password never reaches the store's file.
        QVERIFY(!storeFile().contains("pa&ss") && !storeFile().contains("old-secret"));
        // storeFile() also gives nothing when the file is missing, and the check above would then
        // pass without having looked at anything.
        QVERIFY(!storeFile().isEmpty());
    }

    void aFailedRequestWithoutStoredEmailGivesNotAttempted()
    {
        LoginState &login = open();
        Heard heard(login);
        _server->answer = ScriptedServer::http("nope");
        login.login("ann", "secret");
        QTRY_VERIFY(!login.inProgress());
        QCOMPARE(login.status(), LoginState::NOT_ATTEMPTED);
        // No status event comes between the two, because the status was NOT_ATTEMPTED before the
        // login and still is.
        QCOMPARE(heard.events, (QStringList {"login", "complete:0"}));
        QCOMPARE(login.lastFailure(), LoginState::Failure::Unreadable);
    }

    void oneRequestAtATime()
    {
        LoginState &login = open();
        Heard heard(login);
        login.login("ann", "one");
        // Dropped entirely while the first login is open: it announces nothing, sends nothing and
        // does not replace the name.
        login.login("bob", "two");
        QTRY_COMPARE(_server->completeRequests(), 1);
        QCOMPARE(heard.events, QStringList {"login"});
        // No answer was set on the server, so the request stays open until this write to exchange
        // 0.
        _server->write(0, ScriptedServer::http("{\"status\":1,\"sid\":\"s\"}"));
        QTRY_VERIFY(!login.inProgress());
        QCOMPARE(heard.events, (QStringList {"login", "status:1", "complete:1"}));
        QCOMPARE(login.email(), "ann");
        QCOMPARE(_server->completeRequests(), 1);
    }

    void timeOutGrowsAndLateAnswersAreIgnored()
    {
        LoginState &login = open(earlier());
        Heard heard(login);
        QCOMPARE(login.currentTimeout(), LoginState::TIMEOUT);
        // Each time-out adds 5000 to the next limit: 10000, 15000, 20000, and then the 25000
        // checked after the loop.
        const int expected[] = {10000, 15000, 20000};
        for (int round = 0; round < 3; ++round) {
            login.login("ann", "secret");
            // The request has to reach the server before the clock moves, so that every round
            // leaves an exchange whose index the test knows.
            QTRY_COMPARE(_server->completeRequests(), round + 1);
            // One short of the limit the request must still be open; the single step that follows
            // ends it.
            Clock::instance().advance(expected[round] - 1);
            QVERIFY(login.inProgress());
            Clock::instance().advance(1);
            QVERIFY(!login.inProgress());
            QCOMPARE(login.lastFailure(), LoginState::Failure::TimedOut);
            QCOMPARE(login.status(), LoginState::UNVERIFIED);
        }
        QCOMPARE(login.currentTimeout(), 25000);

        // A fourth request is under way when the first answers at last: that answer is not
        // taken for the fourth's.
        login.login("ann", "secret");
        QTRY_COMPARE(_server->completeRequests(), 4);
        // Clears the events of the three timed-out rounds and the fourth "login", so that anything
        // heard from here on comes from an answer.
        heard.events.clear();
        _server->write(0, ScriptedServer::http("{\"status\":1,\"sid\":\"late\"}"));
        // The request was cancelled: its connection is closed and nothing more is read from it.
        QTRY_VERIFY(!_server->exchanges[0].socket
                    || _server->exchanges[0].socket->state() != QAbstractSocket::ConnectedState);
        QVERIFY(login.inProgress());
        QVERIFY(heard.events.isEmpty());
        // Exchanges count from 0, so 3 is the fourth request. Its refusal is taken, and the
        // session id is neither "late" nor changed.
        _server->write(3, ScriptedServer::http("{\"status\":2}"));
        QTRY_VERIFY(!login.inProgress());
        QCOMPARE(heard.events, (QStringList {"status:2", "complete:1"}));
        QCOMPARE(login.sessionId(), "old-session");
    }

    void aTrickledAnswerEndsLikeASilentServer()
    {
        LoginState &login = open();
        login.login("ann", "secret");
        QTRY_COMPARE(_server->completeRequests(), 1);
        // Promises 1000 bytes and sends one, so the answer has begun but cannot be complete.
        _server->write(0, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{");
        // Activity ends the first time-out; the whole exchange still has its limit.
        QTRY_VERIFY(login.isAnswering());
        Clock::instance().advance(LoginState::TIMEOUT + 1);
        QVERIFY(login.inProgress());
        _server->write(0, " ");
        // The clock already stands past TIMEOUT, so this step exceeds the limit of the exchange
        // even when counted from its start. The byte just sent does not extend it.
        Clock::instance().advance(LoginState::EXCHANGE_LIMIT);
        QVERIFY(!login.inProgress());
        QCOMPARE(login.lastFailure(), LoginState::Failure::TimedOut);
        // Only a server that stays silent lengthens the next time-out; one that began to answer
        // does not.
        QCOMPARE(login.currentTimeout(), LoginState::TIMEOUT);
    }

    void noPasswordInClearToAnotherMachine()
    {
        LoginState &login = open();
        Heard heard(login);
        _login->loginUrl = [] {
            return QUrl("http://learn.example.com/acme/api/index.php/auth");
        };
        login.login("ann", "secret");
        // Refused within the call itself, so there is nothing to wait for. Listeners still get a
        // "login" and a "complete:0", as with any failed request.
        QVERIFY(!login.inProgress());
        QCOMPARE(heard.events, (QStringList {"login", "complete:0"}));
        QCOMPARE(login.lastFailure(), LoginState::Failure::Insecure);
        // Trials may allow it; then the request goes out (here, to nobody).
        LoginState::setAllowInsecure(true);
        _login->loginUrl = [this] {
            return _server->url();
        };
        login.login("ann", "secret");
        QVERIFY(login.inProgress());
    }

    void reachabilityReverifies()
    {
        LoginState &login = open();
        _server->answer = ScriptedServer::http("{\"status\":1,\"sid\":\"s-1\"}");
        login.login("Ann", "secret");
        QTRY_VERIFY(!login.inProgress());
        waitForKeychain();
        Heard heard(login);
        login.signalSet().connectionStatus().dispatch(false);
        // Losing the connection turns VERIFIED back into UNVERIFIED; regaining it logs in again
        // with the e-mail and password kept from before.
        QCOMPARE(login.status(), LoginState::UNVERIFIED);
        QVERIFY(heard.events.isEmpty()); // not announced
        login.signalSet().connectionStatus().dispatch(true);
        QTRY_VERIFY(!login.inProgress());
        QCOMPARE(heard.events, (QStringList {"login", "status:1", "complete:1"}));
        // The repeated login sends the stored, lower-case "ann", not the "Ann" first typed.
        QCOMPARE(_server->body(1), QByteArray("uName=ann&pswrd=secret"));

        // The next run finds the e-mail in the store and the password in the keychain.
        _server->answer = ScriptedServer::http("{\"status\":1,\"sid\":\"s-2\"}");
        LoginState &next = open();
        QCOMPARE(next.status(), LoginState::UNVERIFIED);
        next.signalSet().connectionStatus().dispatch(true); // before the keychain has answered
        // Waits for the status and not for inProgress(), which may still be false while the login
        // waits for its password.
        QTRY_VERIFY(next.status() == LoginState::VERIFIED);
        QCOMPARE(next.sessionId(), "s-2");
    }

    void logoutAfterConfirmation()
    {
        LoginState &login = open({{"sid", "s"}, {"email", "ann"}, {"url", "acme"}});
        Heard heard(login);
        // This only announces the wish to log out. Nothing is cleared until confirmLogout arrives
        // with true, and false leaves everything in place.
        login.logout();
        QCOMPARE(heard.events, QStringList {"logout"});
        login.signalSet().confirmLogout().dispatch(false);
        QCOMPARE(login.email(), "ann");
        QCOMPARE(login.status(), LoginState::UNVERIFIED);
        login.signalSet().confirmLogout().dispatch(true);
        QCOMPARE(login.status(), LoginState::NOT_ATTEMPTED);
        QVERIFY(login.email().isEmpty() && login.sessionId().isEmpty()
                && login.userUrl().isEmpty());
        QVERIFY(!login.hasPassword());
        // The file stays and holds an empty object, so a logout also has to reach the disk and not
        // just the memory.
        QCOMPARE(storeFile(), QByteArray("{}"));
    }

    void storeFaults()
    {
        // A password an older version kept in the store moves out of the file.
        LoginState &moved = open({{"email", "ann"}, {"password", "secret"}});
        QVERIFY(moved.hasPassword());
        QVERIFY(!storeFile().contains("secret"));

        // A store that cannot be parsed opens empty and is kept aside.
        LocalStore::closeAll();
        QFile corrupt(LocalStore::open(COURSE).filePath());
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        corrupt.write("{\"email\": ");
        corrupt.close();
        LocalStore::closeAll();
        // No login is made here, so the state is loaded without a loginUrl.
        _login = std::make_unique<LoginState>();
        _login->onLoad(COURSE);
        QCOMPARE(_login->status(), LoginState::NOT_ATTEMPTED);
        QVERIFY(QFile::exists(corrupt.fileName() + ".corrupt"));

        // A store that cannot be written keeps the login for the run.
        LocalStore::closeAll();
        // A plain file stands where a folder would be needed, so nothing can be created below it,
        // whatever rights the test runs with.
        QFile blocker(_data->filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LocalStore::setDataDirectory(blocker.fileName() + "/below");
        _server->answer = ScriptedServer::http("{\"status\":1,\"sid\":\"s-1\"}");
        LoginState &unwritable = open();
        unwritable.login("ann", "secret");
        QTRY_VERIFY(!unwritable.inProgress());
        QCOMPARE(unwritable.status(), LoginState::VERIFIED);
        QCOMPARE(unwritable.sessionId(), "s-1");
        QVERIFY(!QFile::exists(LocalStore::open(COURSE).filePath()));
    }
};

QTEST_GUILESS_MAIN(TestLoginState)
#include "tst_loginstate.moc"

/*
 * Checks how a State takes in its XML configuration, which addresses follow from it, and which
 * changes of view, login and courses it announces. Most tests are table driven: a _data slot fills
 * the rows and the slot of the same name runs once for each of them. Tests that need a State build
 * their own, but the default host, the data directory and the local stores are shared by the whole
 * process. So initTestCase sets the host once, and init closes the stores and removes the file of
 * course 7 before each row.
 */
#include "shell/Addresses.h"
#include "shell/ConfigFile.h"
#include "shell/LoginState.h"
#include "shell/State.h"

#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/LocalStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using shell::LoginState;
using shell::State;

namespace {

// Joins the pieces without escaping or checking them, so a row can also make a broken or
// incomplete file. `url` and `isPublic` are whole elements and vanish when empty, while `id` is
// only the text inside its element. The outer name differs from both app names: with id 7 the
// title must come out as Safety, from the entry in the list, and not as Lectern.
QByteArray config(const QByteArray &id, const QByteArray &url, const QByteArray &isPublic = {},
                  const QByteArray &apps = "<app><id>7</id><name>Safety</name></app>"
                                           "<app><id>8</id><name>Ladders</name></app>")
{
    return "<app><id>" + id + "</id><name>Lectern</name>" + url + isPublic + "<apps>" + apps
        + "</apps></app>";
}

} // namespace

// The app's state: its configuration, the addresses built from it and the view it shows.
class TestState : public QObject
{
    Q_OBJECT

    QTemporaryDir _data;

private Q_SLOTS:
    void initTestCase()
    {
        platform::Clock::useVirtualTime();
        platform::CredentialStore::useMemoryOnly();
        // The addresses expected in companyPathCompletesTheDefaultUrl start with this host,
        // because its first and last State have no project URL of their own.
        State::setDefaultHost(QStringLiteral("https://learn.example.com"));
    }
    void init()
    {
        // Stores are closed before the directory is set and the file deleted, so a store left open
        // by the previous row cannot carry its values into this one.
        platform::LocalStore::closeAll();
        QVERIFY(_data.isValid());
        platform::LocalStore::setDataDirectory(_data.path());
        // All rows share one temporary directory, so what a row has stored for course 7 would
        // otherwise still be there for the next.
        QFile::remove(_data.filePath("7.json"));
    }

    // `fault` is a fragment of the expected message, not the whole of it. Rows with a fault still
    // fill the later columns, but the test returns before it compares them.
    void readsTheConfiguration_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("fault"); // empty: read
        QTest::addColumn<QString>("projectUrl");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("isPublic");

        const QByteArray url = "<url>https://learn.example.com/hosting/acme/</url>";
        const QString acme = "https://learn.example.com/hosting/acme";
        QTest::newRow("configured, public by default")
            << config("7", url) << "" << acme << true << true;
        // Slashes go from both ends and the inner one stays: //a.example/p// becomes a.example/p.
        // No scheme is added.
        QTest::newRow("slashes stripped") << config("7", "<url>//a.example/p//</url>") << ""
                                          << "a.example/p" << true << true;
        QTest::newRow("empty url") << config("7", "<url/>") << ""
                                   << "" << false << true;
        // Stripping leaves nothing here, so this counts as not configured, just like an empty or
        // absent element. None of the three is a fault.
        QTest::newRow("url of only slashes") << config("7", "<url>///</url>") << ""
                                             << "" << false << true;
        QTest::newRow("no url") << config("7", "") << ""
                                << "" << false << true;
        // The text is judged as a number: 2 and `1 yes` make the app public, while 0, 00 and `yes`
        // do not. Leaving the element out gives public, so text without digits and no element at
        // all have opposite results.
        QTest::newRow("is_public 0")
            << config("7", url, "<is_public>0</is_public>") << "" << acme << true << false;
        QTest::newRow("is_public 2")
            << config("7", url, "<is_public>2</is_public>") << "" << acme << true << true;
        QTest::newRow("is_public 1 and words")
            << config("7", url, "<is_public>1 yes</is_public>") << "" << acme << true << true;
        QTest::newRow("is_public without digits")
            << config("7", url, "<is_public>yes</is_public>") << "" << acme << true << false;
        QTest::newRow("is_public 00")
            << config("7", url, "<is_public>00</is_public>") << "" << acme << true << false;
        // Blanks around the id are dropped before the lookup, and courseId() returns the bare 7.
        QTest::newRow("id with blanks") << config(" 7\n", url) << "" << acme << true << true;

        // The id has to name an entry of the list: 9 is neither 7 nor 8, so the whole
        // configuration is refused.
        QTest::newRow("id not in apps") << config("9", url) << "9 has no entry"
                                        << "" << false << true;
        QTest::newRow("no id") << config("", url) << "`id` is missing"
                               << "" << false << true;
        QTest::newRow("no apps") << config("7", url, {}, {}) << "no entry"
                                 << "" << false << true;
        QTest::newRow("not XML") << QByteArray("<app><id>7</id>") << "not well-formed"
                                 << "" << false << true;
        QTest::newRow("empty file") << QByteArray() << "is empty"
                                    << "" << false << true;
        // Each half would be read without a fault on its own; it is the second root element that
        // makes the file unacceptable.
        QTest::newRow("two roots") << config("7", url) + config("8", url) << "2 root elements"
                                   << "" << false << true;
        QTest::newRow("comment only") << QByteArray("<!-- app -->") << "No document element"
                                      << "" << false << true;
        QTest::newRow("other root") << QByteArray("<course><id>7</id></course>") << "not `app`"
                                    << "" << false << true;
    }
    // onXMLComplete reports by its return value: an empty string means the configuration was
    // taken, anything else is the message.
    void readsTheConfiguration()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, fault);
        QFETCH(QString, projectUrl);
        QFETCH(bool, configured);
        QFETCH(bool, isPublic);

        State state;
        int loads = 0;
        // Added before the XML is handed over, because the load signal goes out during that call
        // and a later listener would miss it.
        state.signalSet().load().add([&] { ++loads; });
        const QString error = state.onXMLComplete(xml);
        // A refused configuration must leave no trace: listeners hear nothing and the course id
        // stays empty, so nobody starts work on a half-read file.
        if (!fault.isEmpty()) {
            QVERIFY2(error.contains(fault), qPrintable(error));
            QCOMPARE(loads, 0);
            QVERIFY(state.courseId().isEmpty());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(loads, 1);
        QCOMPARE(state.courseId(), "7");
        QCOMPARE(state.courseTitle(), "Safety");
        QCOMPARE(state.apps().keys(), (QStringList {"7", "8"}));
        QCOMPARE(state.apps().value("8").title, "Ladders");
        QCOMPARE(state.projectUrl(), projectUrl);
        QCOMPARE(state.isProjectUrlConfigured(), configured);
        QCOMPARE(state.isPublic(), isPublic);
        // With no project URL this is just /api/index.php; the default host does not come in at
        // this stage.
        QCOMPARE(state.apiUrl(), projectUrl + "/api/index.php");
    }

    void configurationFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault");
        QTest::newRow("small") << config("7", "<url/>") << "";
        // The padding alone is 1,048,576 bytes, so the configuration in front of it carries the
        // file past the limit. Blanks after the root element are legal XML, which leaves the size
        // as the only ground for refusal.
        QTest::newRow("over 1 MB") << config("7", "<url/>") + QByteArray(1 << 20, ' ') << "1 MB";
    }
    void configurationFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        QTemporaryDir folder;
        const QString path = folder.filePath("xml/ios.xml");
        // QFile does not create directories, so the subfolder has to exist before the file is
        // opened for writing.
        QDir().mkpath(folder.filePath("xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes, so the read below meets the complete file.
        file.close();
        QByteArray read;
        QString error;
        QCOMPARE(shell::ConfigFile::read(path, &read, &error), fault.isEmpty());
        // Every string contains the empty one, so for the small file the return value above is
        // what decides.
        QVERIFY2(error.contains(fault), qPrintable(error));
        // The app folder lies two levels up from the file: <folder>/xml/ios.xml gives <folder>.
        QCOMPARE(shell::ConfigFile::appFolder(path), folder.path());
        QVERIFY(!shell::ConfigFile::read(folder.filePath("missing.xml"), &read, &error));
        QVERIFY(error.contains("does not exist"));
        QVERIFY(!shell::ConfigFile::read(folder.filePath("xml"), &read, &error));
        QVERIFY(error.contains("not a regular file"));
    }

    // The address functions run while the rows are being made; the test itself only compares two
    // strings.
    void addresses_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        using namespace shell::Addresses;
        const QString p = "https://h/hosting/acme";
        QTest::newRow("login") << loginUrl(p) << p + "/api/index.php/auth";
        QTest::newRow("course list")
            << coursesUrl(p, "s1") << p + "/api/index.php/mycourses?PHPSESSID=s1";
        // Without a session the parameter goes together with its question mark, so the address
        // does not end in an empty PHPSESSID.
        QTest::newRow("course list, no session")
            << coursesUrl(p, "") << p + "/api/index.php/mycourses";
        QTest::newRow("tracking") << scormUrl(p, "7", "s1")
                                  << p + "/api/index.php/scorm/7?PHPSESSID=s1";
        QTest::newRow("change password")
            << changePasswordUrl(p, "s1") << p + "/changepassword.php?PHPSESSID=s1";
        QTest::newRow("forgotten password") << forgotPasswordUrl(p) << p + "/forgot.php";
        // The course id appears twice in the query, and no session is passed.
        QTest::newRow("web access")
            << webAccessUrl(p, "8") << p + "/scorm/play_scorm.php?a=8&scoid=8";
        // The page already brings a question mark, so the session is joined with an ampersand.
        QTest::newRow("path with a query")
            << projectUrl("page?x=1", p, "s1") << p + "/page?x=1&PHPSESSID=s1";
        // A session id cannot add a parameter or cut the address.
        QTest::newRow("session id encoded") << projectUrl("mycourses", p, "a&b=c#d e")
                                            << p + "/mycourses?PHPSESSID=a%26b%3Dc%23d%20e";
        // The base is used as it stands: its closing slash and the one before `api` both remain.
        // An empty company path gives a base of this form, as the rows of
        // companyPathCompletesTheDefaultUrl show.
        QTest::newRow("empty company path")
            << loginUrl("https://h/hosting/") << "https://h/hosting//api/index.php/auth";
    }
    void addresses()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // Encrypted https passes for a remote host. Plain http passes for this machine alone: the
    // 127.x.x.x addresses, localhost in either case of letters, and ::1. An address in a private
    // network is still another machine, and ftp is refused even on loopback.
    void passwordsTravelEncryptedOrStayOnThisMachine_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://learn.example.com/a" << true;
        QTest::newRow("http elsewhere") << "http://learn.example.com/a" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/a" << true;
        QTest::newRow("http loopback range") << "http://127.8.0.1/a" << true;
        QTest::newRow("http localhost") << "http://LOCALHOST/a" << true;
        QTest::newRow("http IPv6 loopback") << "http://[::1]:80/a" << true;
        QTest::newRow("http private network") << "http://192.168.1.2/a" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/a" << false;
    }
    void passwordsTravelEncryptedOrStayOnThisMachine()
    {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(shell::Addresses::isSafeForPasswords(QUrl(url)), safe);
    }

    void companyPathCompletesTheDefaultUrl_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("projectUrl");
        QTest::newRow("plain") << "acme"
                               << "https://learn.example.com/hosting/acme";
        QTest::newRow("slashes") << "/acme/"
                                 << "https://learn.example.com/hosting/acme";
        QTest::newRow("empty") << ""
                               << "https://learn.example.com/hosting/";
    }
    // Three States follow one another on the same stored data: the first sets the company path,
    // the second has a configured URL that must win over it, and the third must arrive at the
    // first one's address without being told the path.
    void companyPathCompletesTheDefaultUrl()
    {
        QFETCH(QString, company);
        QFETCH(QString, projectUrl);
        State state;
        QVERIFY(state.onXMLComplete(config("7", "<url/>")).isEmpty());
        // The login is given the course id before the path is set; the later States get the path
        // back through this same call with the same id.
        state.login().onLoad(state.courseId());
        state.login().setUserUrl(company);
        QCOMPARE(state.projectUrl(), projectUrl);

        // A configured project URL is never replaced, and a stored company path is restored.
        platform::LocalStore::closeAll();
        State configured;
        QVERIFY(configured.onXMLComplete(config("7", "<url>https://x.example/p</url>")).isEmpty());
        configured.login().onLoad("7");
        // The path is kept as entered: /acme/ comes back with its slashes, and they are dropped
        // only when the address is built.
        QCOMPARE(configured.login().userUrl(), company);
        QCOMPARE(configured.projectUrl(), "https://x.example/p");
        platform::LocalStore::closeAll();
        State restored;
        QVERIFY(restored.onXMLComplete(config("7", "<url/>")).isEmpty());
        restored.login().onLoad("7");
        QCOMPARE(restored.projectUrl(), projectUrl);
    }

    void settingsAnnounceOnlyChanges()
    {
        State state;
        QStringList heard;
        // The listener reads the view from the State instead of receiving it, so the new value
        // must be in place before the signal goes out.
        state.signalSet().changeView().add([&] { heard << "view:" + state.view(); });
        state.signalSet().changeCoursesStatus().add(
            [&] { heard << QString("courses:%1").arg(state.coursesStatus()); });
        state.login().signalSet().connectionStatus().add(
            [&](bool up) { heard << QString("connection:%1").arg(up); });
        // These starting values matter below: the connection is already down, so the first
        // setConnectionStatus(false) is no change and stays silent.
        QCOMPARE(state.coursesStatus(), 0);
        QCOMPARE(state.connectionStatus(), false);
        state.setView("login");
        state.setView("login");
        state.setConnectionStatus(false);
        state.setConnectionStatus(true);
        state.setConnectionStatus(true);
        state.setCoursesStatus(State::COURSES_LOADING);
        state.setCoursesStatus(State::COURSES_LOADING);
        state.onCoursesResponse({QVariantMap {{"id", "7"}}});
        // Eight calls leave four entries. The repeated view, connection and loading calls add
        // nothing, COURSES_LOADING shows as -2, and the response with one course moves the status
        // to 1.
        QCOMPARE(heard, (QStringList {"view:login", "connection:1", "courses:-2", "courses:1"}));
        QCOMPARE(state.courses().size(), 1);
    }

    // The login's status brings the login form from any view, once a first view is shown.
    void loginStatusBringsTheLoginView_data()
    {
        QTest::addColumn<int>("status");
        // The test starts each row from the courses view, so `courses` here means that the status
        // left the view alone.
        QTest::addColumn<QString>("view");
        QTest::newRow("not attempted") << LoginState::NOT_ATTEMPTED << "login";
        QTest::newRow("invalid") << LoginState::INVALID << "login";
        QTest::newRow("unverified") << LoginState::UNVERIFIED << "courses";
        QTest::newRow("verified") << LoginState::VERIFIED << "courses";
        QTest::newRow("change password") << LoginState::CHANGE_PASSWORD << "courses";
    }
    void loginStatusBringsTheLoginView()
    {
        QFETCH(int, status);
        QFETCH(QString, view);
        State state;
        QVERIFY(state.onXMLComplete(config("7", "<url/>")).isEmpty());
        // Before the first view, the start-up rule decides.
        state.login().setStatus(LoginState::INVALID);
        QVERIFY(state.view().isEmpty());
        // Takes back the INVALID set above, so that in the row for INVALID the later call is a
        // real change of status and not a repeat.
        state.login().setStatus(LoginState::UNVERIFIED);
        state.setView("courses");
        state.login().setStatus(status);
        QCOMPARE(state.view(), view);
    }
};

// This main creates only a QCoreApplication, so no test here may open a window. The moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestState)
#include "tst_state.moc"

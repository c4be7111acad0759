// hosting-server: the provider's server as the app and the room speak to it (login, course list,
// tracking), on SQLite, for integration tests and for trying the app and the room locally.

#include "Database.h"
#include "HostingServer.h"
#include "Seed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "hosting-server: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hosting-server"));
    // A client that goes away mid-answer must not take the server with it.
    std::signal(SIGPIPE, SIG_IGN);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reference hosting server: login, course list and tracking on SQLite."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Port to listen on (0: any free one)."),
                                  QStringLiteral("PORT"), QStringLiteral("8080"));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address to listen on (loopback unless set)."),
                                    QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("The SQLite file (created when missing)."),
                                QStringLiteral("FILE"), QStringLiteral("hosting.db"));
    const QCommandLineOption seedFile(QStringLiteral("seed"),
                                      QStringLiteral("Create the projects, courses and learners "
                                                     "of this JSON file."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption sessionIdle(
        QStringLiteral("session-idle"),
        QStringLiteral("Seconds after which an unused session expires."), QStringLiteral("SECONDS"),
        QString::number(24 * 60 * 60));
    const QCommandLineOption iterations(
        QStringLiteral("hash-iterations"),
        QStringLiteral("PBKDF2 iterations for passwords set from now on."), QStringLiteral("N"),
        QString::number(hosting::PasswordHash::DEFAULT_ITERATIONS));
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("Misbehave, to try a client: none, silent, slow, http500, redirect, reset, "
                       "trickle, moved (tracking to --moved-to), cookie (set one), and for "
                       "tracking fetches empty, not-json, huge, json-null, json-number, "
                       "json-true; add :get or :post to pick one kind of request. Tracking "
                       "misbehaves unless the mode begins with login= or courses= (the login, "
                       "the course list). May be given more than once."),
        QStringLiteral("MODE"));
    const QCommandLineOption movedTo(QStringLiteral("moved-to"),
                                     QStringLiteral("Where --fault moved sends tracking requests."),
                                     QStringLiteral("URL"));
    const QCommandLineOption slow(QStringLiteral("slow-ms"),
                                  QStringLiteral("How long --fault slow waits before answering."),
                                  QStringLiteral("MS"), QStringLiteral("3000"));
    const QCommandLineOption lifetime(
        QStringLiteral("session-lifetime"),
        QStringLiteral("Seconds after which a session ends, however often it is used."),
        QStringLiteral("SECONDS"), QString::number(30 * 24 * 60 * 60));
    const QCommandLineOption attempts(
        QStringLiteral("login-attempts"),
        QStringLiteral("Failed logins of one account within 15 minutes before its logins are "
                       "refused (four times as many for one address)."),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption idle(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Milliseconds without traffic after which a connection is closed."),
        QStringLiteral("MS"), QStringLiteral("60000"));
    const QCommandLineOption headTimeout(
        QStringLiteral("header-timeout"),
        QStringLiteral("Milliseconds a request head may take to arrive whole."),
        QStringLiteral("MS"), QStringLiteral("10000"));
    const QCommandLineOption connections(
        QStringLiteral("max-connections"),
        QStringLiteral("Connections open at once; more are refused with 503."), QStringLiteral("N"),
        QStringLiteral("128"));
    const QCommandLineOption session(
        QStringLiteral("session"),
        QStringLiteral("Print a new session id for the learner PROJECT/NAME and exit (for local "
                       "trials: whoever can open the database file needs no password)."),
        QStringLiteral("PROJECT/NAME"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"), QStringLiteral("Print a line per request (without its query)."));
    parser.addOptions({port, listen, db, seedFile, sessionIdle, iterations, fault, movedTo, slow,
                       lifetime, attempts, idle, headTimeout, connections, session, verbose});
    parser.process(app);

    hosting::HostingServer::Settings settings;
    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));
    settings.sessionIdleSeconds = parser.value(sessionIdle).toLongLong(&ok);
    if (!ok || settings.sessionIdleSeconds < 0)
        return fail(QStringLiteral("--session-idle takes a number of seconds"));
    settings.hashIterations = parser.value(iterations).toInt(&ok);
    if (!ok || settings.hashIterations < 1)
        return fail(QStringLiteral("--hash-iterations takes a positive number"));
    for (const QString &name : parser.values(fault)) {
        const auto faultMode = hosting::HostingServer::faultFromName(name);
        if (!faultMode)
            return fail(QStringLiteral("unknown --fault ") + name);
        settings.faults.append(*faultMode);
    }
    const auto number = [&](const QCommandLineOption &option, int minimum, int *value) {
        bool valid = false;
        *value = parser.value(option).toInt(&valid);
        return valid && *value >= minimum;
    };
    if (!number(slow, 0, &settings.slowMs))
        return fail(QStringLiteral("--slow-ms takes a number of milliseconds"));
    if (!number(attempts, 1, &settings.loginAttempts))
        return fail(QStringLiteral("--login-attempts takes a positive number"));
    if (!number(idle, 0, &settings.idleMs) || !number(headTimeout, 0, &settings.headMs))
        return fail(QStringLiteral("--idle-timeout and --header-timeout take milliseconds"));
    if (!number(connections, 1, &settings.maxConnections))
        return fail(QStringLiteral("--max-connections takes a positive number"));
    settings.sessionLifetimeSeconds = parser.value(lifetime).toLongLong(&ok);
    if (!ok || settings.sessionLifetimeSeconds < 0)
        return fail(QStringLiteral("--session-lifetime takes a number of seconds"));
    settings.verbose = parser.isSet(verbose);
    if (parser.isSet(movedTo))
        settings.movedTo = parser.value(movedTo).toUtf8();
    const QHostAddress address(parser.value(listen));
    if (address.isNull())
        return fail(QStringLiteral("--listen takes an IP address"));

    hosting::Database database;
    const QString dbPath = parser.value(db);
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    if (!database.open(dbPath))
        return fail(QStringLiteral("cannot open %1: %2").arg(dbPath, database.error()));
    if (parser.isSet(seedFile)) {
        const QString problem
            = hosting::seed(database, parser.value(seedFile), settings.hashIterations);
        if (!problem.isEmpty())
            return fail(problem);
    }

    if (parser.isSet(session)) {
        const QString learner = parser.value(session);
        const qsizetype slash = learner.lastIndexOf(QLatin1Char('/'));
        const auto user = slash > 0 ? database.userId(learner.left(slash), learner.mid(slash + 1))
                                    : std::nullopt;
        if (!user)
            return fail(QStringLiteral("no learner %1 (give PROJECT/NAME)").arg(learner));
        const auto sid = database.createSession(*user);
        if (!sid)
            return fail(database.error());
        std::printf("%s\n", qPrintable(*sid));
        return 0;
    }

    // Expired sessions leave the file at the start and every hour after.
    const auto purge = [&database, &settings] {
        database.purgeSessions(settings.sessionIdleSeconds, settings.sessionLifetimeSeconds);
    };
    purge();
    QTimer purger;
    QObject::connect(&purger, &QTimer::timeout, &app, purge);
    purger.start(60 * 60 * 1000);

    hosting::HostingServer server(database, settings);
    const quint16 bound = server.listenOn(address, quint16(portNumber));
    if (!bound)
        return fail(
            QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(portNumber));
    // Tests read the port from this line.
    std::printf("listening on http://%s:%u\n", qPrintable(address.toString()), unsigned(bound));
    std::fflush(stdout);
    return app.exec();
}

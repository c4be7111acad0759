// hosting-server: the provider's server as the app and the room speak to it (login, course list,
// tracking), on SQLite, for integration tests and for trying the app and the room locally.

#include "Database.h"
#include "HostingServer.h"
#include "Seed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
        QStringLiteral("Misbehave on tracking requests, to try a client: none, silent, http500, "
                       "redirect, reset, trickle, and for fetches empty, not-json, huge; add "
                       ":get or :post to pick one kind of request."),
        QStringLiteral("MODE"), QStringLiteral("none"));
    const QCommandLineOption session(
        QStringLiteral("session"),
        QStringLiteral("Print a new session id for the learner PROJECT/NAME and exit (for local "
                       "trials: whoever can open the database file needs no password)."),
        QStringLiteral("PROJECT/NAME"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"), QStringLiteral("Print a line per request (without its query)."));
    parser.addOptions(
        {port, listen, db, seedFile, sessionIdle, iterations, fault, session, verbose});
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
    const auto faultMode = hosting::HostingServer::faultFromName(parser.value(fault));
    if (!faultMode)
        return fail(QStringLiteral("unknown --fault ") + parser.value(fault));
    settings.fault = *faultMode;
    settings.verbose = parser.isSet(verbose);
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

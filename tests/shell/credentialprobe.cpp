// A process of its own that keeps or reads one secret through platform::CredentialStore, so that
// a secret written by one run can be read back by the next: `credentialprobe write KEY VALUE`,
// `read KEY`, `remove KEY`. Prints "stored in keychain" / "stored in memory", or the value read
// ("none" when there is none), and the run's log lines.
#include "platform/CredentialStore.h"
#include "platform/Log.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lectern-probe"));
    platform::setLogSink([](const QString &line) { std::printf("log: %s\n", qPrintable(line)); });
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    platform::CredentialStore store(QStringLiteral("lectern-probe"));
    if (args[0] == u"write" && args.size() == 3) {
        store.write(args[1], args[2], [](bool inKeychain) {
            std::printf("stored in %s\n", inKeychain ? "keychain" : "memory");
            QCoreApplication::quit();
        });
    } else if (args[0] == u"read") {
        store.read(args[1], [](std::optional<QString> value) {
            std::printf("value: %s\n", value ? qPrintable(*value) : "none");
            QCoreApplication::quit();
        });
    } else if (args[0] == u"remove") {
        store.remove(args[1], [] {
            std::printf("removed\n");
            QCoreApplication::quit();
        });
    } else {
        return 2;
    }
    const int code = app.exec();
    std::fflush(stdout);
    return code;
}

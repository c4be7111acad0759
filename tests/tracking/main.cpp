#include "fixture.h"

#include "platform/Clock.h"

#include <QCoreApplication>

#include <ctime>

int main(int argc, char **argv)
{
    // Time of day uses the device's zone: run in one that is neither UTC nor a whole number of
    // hours away, so the local-hour rule is really exercised.
    qputenv("TZ", "IST-05:30");
    tzset();

    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--persistence-child") == 0)
        return runPersistenceChild(QString::fromLocal8Bit(argv[2]));

    platform::Clock::useVirtualTime();
    int status = 0;
    status |= runFacadeTests(argc, argv);
    status |= runSharedObjectTests(argc, argv);
    status |= runVariablesTests(argc, argv);
    status |= runApiTests(argc, argv);
    status |= runJavascriptTests(argc, argv);
    return status;
}

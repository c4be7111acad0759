#include "fixture.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"

#include <QGuiApplication>

#include <ctime>

int main(int argc, char **argv)
{
    // Interaction records carry the local hour: a fixed zone keeps them the same everywhere.
    qputenv("TZ", "UTC");
    tzset();
    QGuiApplication app(argc, argv);
    // Before any window or animation: fades and timers move only when a test advances time.
    platform::Clock::useVirtualTime();
    platform::Fonts::install();
    int status = 0;
    status |= runDataTests(argc, argv);
    status |= runLogicTests(argc, argv);
    status |= runViewTests(argc, argv);
    status |= runQuizTests(argc, argv);
    status |= runCertificateTests(argc, argv);
    return status;
}

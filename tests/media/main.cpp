#include "fixture.h"

#include "platform/Clock.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Before any window or animation: fades and timers move only when a test advances time.
    platform::Clock::useVirtualTime();
    int status = 0;
    status |= runAlertTests(argc, argv);
    status |= runLoadingTests(argc, argv);
    status |= runVideoPlayerTests(argc, argv);
    status |= runNarratorTests(argc, argv);
    return status;
}

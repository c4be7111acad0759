#include "menufixture.h"

#include "platform/Clock.h"
#include "platform/Fonts.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Before any window or animation: the strip's motions move only when a test advances time.
    platform::Clock::useVirtualTime();
    platform::Fonts::install();
    int status = 0;
    status |= runDataTests(argc, argv);
    status |= runStripTests(argc, argv);
    status |= runGridTests(argc, argv);
    return status;
}

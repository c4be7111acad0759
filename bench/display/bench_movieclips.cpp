// Ticks 200 nested movie clips, each with timeline children that come and go and a frame
// script, for 1,000 frames on the virtual clock, and reports the time one frame tick takes.
// A tick has to fit in a small part of a 60 Hz frame (16.7 ms) next to layout and painting.
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/QmlEngines.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>

namespace {

// Clip n holds three timeline children on different frame ranges, a frame script, and clip n+1
// (nested `depth` deep), or `count` clips side by side when `nested` is false.
QByteArray movieSource(int count, bool nested)
{
    auto clip = [](int n, const QByteArray &inner) {
        return QByteArray("MovieClip { id: c") + QByteArray::number(n)
            + "; totalFrames: 40; property int scripts: 0\n"
              "  FrameScript { frame: 20; onEntered: c"
            + QByteArray::number(n)
            + ".scripts += 1 }\n"
              "  Item { Frames.to: 10 }\n"
              "  Item { Frames.from: 11; Frames.to: 30 }\n"
              "  RectangleShape { Frames.from: 25; width: 10; height: 10 }\n"
            + inner + "}\n";
    };
    QByteArray body;
    if (nested) {
        for (int n = count - 1; n >= 0; --n)
            body = clip(n, body);
    } else {
        QByteArray children;
        for (int n = 1; n <= count; ++n)
            children += clip(n, {});
        body = clip(0, children);
    }
    return "import QtQuick\nimport Lectern.Movie\n" + body;
}

void run(const char *name, int count, bool nested, int frames)
{
    QQmlComponent component(platform::QmlEngines::shared());
    component.setData(movieSource(count, nested), QUrl(QStringLiteral("qrc:/bench/movie.qml")));
    std::unique_ptr<QObject> movie(component.create());
    if (!movie) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return;
    }
    auto &clock = platform::Clock::instance();
    clock.advanceFrames(10); // warm up
    QElapsedTimer timer;
    timer.start();
    clock.advanceFrames(frames);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf(
        "%-28s %4d clips  %5d frames  %8.3f ms total  %7.4f ms per tick (%.2f%% of 16.7 ms)\n",
        name, count + (nested ? 0 : 1), frames, ms, ms / frames, ms / frames / 16.7 * 100);
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    run("nested 200 deep", 200, true, 1000);
    run("200 side by side", 199, false, 1000);
    return 0;
}

// 200 nested movie clips (and 200 side by side), each with timeline children that come and go,
// a drawn shape among them and a frame script, shown in a window on the stage: every frame the
// virtual clock ticks once and the window draws. Prints the time of a whole frame (the tick
// and the window's sync and render), median and worst. Goal: steady frames at most 4 ms.
// Run: build/bin/bench_movieclips [FRAMES] (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software).
#include "Frames.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/QmlEngines.h"
#include "platform/Stage.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

// Clip n holds three timeline children on different frame ranges (a drawn square among them),
// a frame script, and clip n+1 (nested `count` deep), or `count` clips side by side when
// `nested` is false.
QByteArray movieSource(int count, bool nested)
{
    auto clip = [nested](int n, const QByteArray &inner) {
        const QByteArray place = nested ? "x: 2; y: 1"
                                        : "x: " + QByteArray::number(n % 40 * 26)
                + "; y: " + QByteArray::number(n / 40 * 26 + 20);
        return QByteArray("MovieClip { id: c") + QByteArray::number(n) + "; " + place
            + "; totalFrames: 40; property int scripts: 0\n"
              "  FrameScript { frame: 20; onEntered: c"
            + QByteArray::number(n)
            + ".scripts += 1 }\n"
              "  Item { Frames.to: 10 }\n"
              "  Item { Frames.from: 11; Frames.to: 30 }\n"
              "  RectangleShape { Frames.from: 25; width: 10; height: 10; fillColor: \"#3a6ea5\" "
              "}\n"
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

bool run(QQuickWindow &window, platform::Stage &stage, const char *name, int count, bool nested,
         int frames)
{
    QQmlComponent component(platform::QmlEngines::shared());
    component.setData(movieSource(count, nested), QUrl(QStringLiteral("qrc:/bench/movie.qml")));
    std::unique_ptr<QObject> movie(component.create());
    auto *item = qobject_cast<QQuickItem *>(movie.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    item->setParentItem(&stage);
    benchframes::FrameMeter meter(&window);
    auto &clock = platform::Clock::instance();
    for (int i = 0; i < 10; ++i) { // warm up
        clock.advanceFrames(1);
        meter.draw();
    }
    meter.take();
    std::vector<double> totals;
    for (int i = 0; i < frames; ++i) {
        const double frame = meter.timeFrame([&clock] { clock.advanceFrames(1); });
        if (frame < 0) {
            std::fprintf(stderr, "%s: the window drew no frame\n", name);
            return false;
        }
        totals.push_back(frame);
    }
    std::printf("%-18s %4d clips, %5d frames: a frame (tick, sync and render) median %.3f ms, "
                "worst %.3f ms (goal: at most 4 ms)\n",
                name, count + (nested ? 0 : 1), frames, benchframes::median(totals),
                benchframes::maximum(totals));
    item->setParentItem(nullptr);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QQuickWindow window;
    window.resize(1070, 650);
    platform::Stage stage(&window);
    window.show();
    if (!run(window, stage, "nested 200 deep", 200, true, frames)
        || !run(window, stage, "200 side by side", 199, false, frames))
        return 1;
    return 0;
}

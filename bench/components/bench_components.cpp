// The course kit's components as a learner sees them move, in a window on the stage: frames of
// the page-flip book while a page turns (eight pages of pictures and text, turned onward and
// back again) and of the block gallery while a block opens and closes (twelve blocks with
// pictures), each frame one tick of the virtual clock and the window's sync and render. Beside
// them, in the same run, empty frames of the same window: the tick and the whole window drawn
// again with nothing on the stage. Prints the CPU time of a frame (tick, layout, sync and paint, on
// the window's thread), median and worst, and its ratio to the empty frame. Goal: at most 4 ms of
// CPU a frame on the software renderer. Run: build/bin/bench_components [FRAMES]
// (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software).
#include "Frames.h"
#include "media/VideoPlayer.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const QString KIT = QStringLiteral(KIT_DIR);

struct Frames
{
    std::vector<double> cpu;
    double median() const { return benchframes::median(cpu); }
    double worst() const { return benchframes::maximum(cpu); }
};

// CPU time of the calling thread, in ms.
double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The CPU time of frames on the window's thread (the software renderer draws there): the tick,
// then, from the window's update request on, its polish (layout), sync and render up to the
// swap. The event loop's wait for that request in between is not counted.
class CpuMeter : public QObject
{
public:
    explicit CpuMeter(QQuickWindow *window)
        : _window(window)
    {
        window->installEventFilter(this);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (_begin >= 0)
                    _drawn = threadCpuMs() - _begin;
                _begin = -1;
                ++_swapped;
            },
            Qt::DirectConnection);
    }

    // Runs `work` and draws the frame it leads to; the CPU time of both, or -1 when no frame
    // was drawn.
    double frame(const std::function<void()> &work)
    {
        const double start = threadCpuMs();
        work();
        const double worked = threadCpuMs() - start;
        const long before = _swapped;
        _drawn = -1;
        _window->update();
        QElapsedTimer waited;
        waited.start();
        while (_swapped == before && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return _swapped == before || _drawn < 0 ? -1 : worked + _drawn;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == _window && event->type() == QEvent::UpdateRequest)
            _begin = threadCpuMs();
        return false;
    }

private:
    QQuickWindow *_window;
    double _begin = -1;
    double _drawn = -1;
    long _swapped = 0;
};

platform::MovieClip *load(platform::ContentLoader &loader, platform::Stage &stage,
                          const QString &file)
{
    QString failure;
    bool done = false;
    QObject::connect(&loader, &platform::ContentLoader::completed, &loader,
                     [&done] { done = true; });
    QObject::connect(&loader, &platform::ContentLoader::failed, &loader,
                     [&](const QString &message) {
                         failure = message;
                         done = true;
                     });
    loader.setParentItem(&stage);
    loader.load(file);
    for (int i = 0; i < 5000 && !done; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!loader.movie())
        std::fprintf(stderr, "%s did not load: %s\n", qPrintable(file), qPrintable(failure));
    return loader.movie();
}

QVariantMap element(const QString &name, const QVariantMap &attributes, const QString &text = {},
                    const QVariantList &children = {})
{
    return {{"name", name}, {"attributes", attributes}, {"text", text}, {"children", children}};
}

QString picture(int n)
{
    return KIT + QStringLiteral("/images/picture%1.jpg").arg(n % 3 + 1);
}

// Frames while `start` sets something moving, for `frames` frames in all: each time the
// motion has ended (`moving` false), `start` is called again.
bool measure(CpuMeter &meter, int frames, const std::function<void()> &start,
             const std::function<bool()> &moving, Frames &out)
{
    auto &clock = platform::Clock::instance();
    for (int i = 0; i < 10; ++i) // warm up
        meter.frame([&clock] { clock.advanceFrames(1); });
    while (int(out.cpu.size()) < frames) {
        start();
        for (int guard = 0; guard < 200 && moving() && int(out.cpu.size()) < frames; ++guard) {
            const double cpu = meter.frame([&clock] { clock.advanceFrames(1); });
            if (cpu < 0) {
                std::fprintf(stderr, "the window drew no frame\n");
                return false;
            }
            out.cpu.push_back(cpu);
        }
    }
    return true;
}

void report(const char *name, const Frames &frames, const Frames &empty)
{
    std::printf("%-30s %5zu frames: CPU a frame (tick, layout, sync and paint) median %.3f ms, "
                "worst %.3f ms, %.2fx the empty frame (goal: at most 4 ms)\n",
                name, frames.cpu.size(), frames.median(), frames.worst(),
                empty.median() > 0 ? frames.median() / empty.median() : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    // The book plays its videos through the room's player (Lectern.Media): the library that
    // registers it is loaded only when the program uses it.
    qRegisterMetaType<media::VideoPlayer *>();
    const int frames = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 600;
    QQuickWindow window;
    window.resize(1070, 650);
    platform::Stage stage(&window);
    window.show();
    platform::CourseFiles::setCurrent(platform::CourseFiles(KIT));
    CpuMeter meter(&window);
    auto &clock = platform::Clock::instance();

    // The empty frame: the stage repainted, nothing on it moving.
    Frames empty;
    for (int i = 0; i < 10; ++i)
        meter.frame([&clock] { clock.advanceFrames(1); });
    for (int i = 0; i < frames; ++i) {
        // The window's colour changes, so that the whole window is drawn again.
        const QColor colour = i % 2 ? QColor(0xf4, 0xf8, 0xfc) : QColor(0xf3, 0xf7, 0xfb);
        empty.cpu.push_back(meter.frame([&clock, &window, colour] {
            clock.advanceFrames(1);
            window.setColor(colour);
        }));
    }

    // The book: eight pages, pictures and text; turned onward to the end, then back.
    Frames book;
    {
        platform::ContentLoader loader;
        platform::MovieClip *movie = load(loader, stage, QStringLiteral("Book.swf"));
        if (!movie)
            return 1;
        QVariantList pages;
        for (int n = 0; n < 8; ++n) {
            if (n % 2) {
                pages << element(
                    "page",
                    {{"type", "content"}, {"src", picture(n)}, {"width", "300"}, {"height", "200"}},
                    QStringLiteral("<P><B>Page %1</B></P><P>A page of text under "
                                   "its picture, as the course has it.</P>")
                        .arg(n + 1));
            } else {
                pages << element("page", {{"src", picture(n)}});
            }
        }
        movie->callOperation(
            "setData", {element("flipbook", {{"width", "700"}, {"height", "500"}}, {}, pages)});
        int onward = 1;
        const auto start = [&] {
            const int page = movie->callOperation("getFlipBookCurrentPage").toInt();
            if (page >= 7)
                onward = -1;
            else if (page <= 0)
                onward = 1;
            movie->callOperation(onward > 0 ? "turnOnward" : "turnBack");
        };
        if (!measure(
                meter, frames, start, [movie] { return movie->readProperty("turning").toBool(); },
                book))
            return 1;
        loader.unload();
    }

    // The gallery: twelve blocks with pictures; each opens, then closes, in turn.
    Frames gallery;
    {
        platform::ContentLoader loader;
        platform::MovieClip *movie = load(loader, stage, QStringLiteral("Blocks3D.swf"));
        if (!movie)
            return 1;
        QVariantList assets;
        for (int n = 0; n < 12; ++n)
            assets << element("asset", {}, {},
                              {element("media", {{"type", "image"}}, picture(n)),
                               element("about", {{"title", ""}})});
        movie->callOperation("setData", {assets, KIT + "/"});
        int next = 0;
        int framesLeft = 0;
        const auto start = [&] {
            if (movie->readProperty("activeNum").toInt() >= 0) {
                movie->callOperation("close");
            } else {
                movie->callOperation("open", {next});
                next = (next + 1) % 12;
            }
            // A block's motion lasts 350 ms.
            framesLeft = int(std::ceil(0.35 * platform::Clock::DEFAULT_FRAME_RATE)) + 1;
        };
        if (!measure(
                meter, frames, start, [&framesLeft] { return framesLeft-- > 0; }, gallery))
            return 1;
        loader.unload();
    }

    report("empty frame", empty, empty);
    report("book while a page turns", book, empty);
    report("gallery while a block opens", gallery, empty);
    return 0;
}

// The screen player as a learner walks the sample course, in a window that draws every frame,
// with the course's pictures, backgrounds, narration and presenter (Qt Multimedia), on the
// virtual clock: each Next (the template's own next while it steps, else the navigator's, else
// the next main screen when the screen offers neither, as the quiz does; the sub-screens that a
// Next passes over, which a template opens when the learner picks one of its items, are opened
// one by one from their main screen) and then:
//  - the process CPU of the Next's own work: the click, the frame that builds, lays out and
//    draws the new screen and the frame that starts its narration (the fades in between are
//    frames like any other); goal: at most 16.7 ms on every screen, narration included;
//  - the frames of the first second on the new screen (a frame: the clock's tick and the
//    window's sync and render); goal: none over 8 ms;
//  - the frames of the half second after that; goal: steady frames at most 4 ms.
// Very large courses start in bench_startup, as whole processes.
// Run: build/bin/bench_screens [COURSE] (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software);
// DETAIL=1 prints every screen.
#include "Frames.h"
#include "course/ScreensList.h"
#include "media/Narrator.h"
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/Fonts.h"
#include "platform/LocalStore.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "quiz/registerTemplates.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "templates/registerTemplates.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>

#include <cstdio>
#include <vector>

namespace {

using benchframes::FrameMeter;
using platform::Clock;

constexpr qint64 FRAME_MS = 33;

struct Walk
{
    QQuickWindow window;
    std::unique_ptr<platform::Stage> stage;
    room::Room *room = nullptr;
    std::unique_ptr<FrameMeter> meter;
    int laidOut = 0;

    // One frame: the clock moves a frame on and the window draws. Its time, in ms.
    double frame()
    {
        return meter->timeFrame([] { Clock::instance().advance(FRAME_MS); });
    }
    room::ScreenNavigator *navigator() const { return room ? room->screenNavigator() : nullptr; }
};

// The visible, enabled view of that name the learner would press next, in the display tree.
platform::View *shownView(QQuickItem *scope, const QString &name)
{
    const auto children = scope->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        auto *view = qobject_cast<platform::View *>(child);
        if (view && view->objectName() == name && view->isEnabled())
            return view;
        if (platform::View *found = shownView(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    const QString course = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");
    platform::Fonts::install();
    templates::registerTemplates();
    quiz::registerTemplates();
    QTemporaryDir data;
    platform::LocalStore::setDataDirectory(data.path());
    platform::CourseFiles::setCurrent(platform::CourseFiles(course));

    Walk walk;
    walk.window.resize(1070, 650);
    walk.stage = std::make_unique<platform::Stage>(&walk.window);
    walk.meter = std::make_unique<FrameMeter>(&walk.window);
    walk.window.show();
    walk.room = room::Room::create();
    walk.stage->addChild(walk.room);
    for (int i = 0; i < 3000 && walk.room->phase() < room::Room::Phase::Running; ++i)
        walk.frame();
    room::ScreenNavigator *nav = walk.navigator();
    if (!nav || walk.room->phase() < room::Room::Phase::Running) {
        std::fprintf(stderr, "the course did not start\n");
        return 1;
    }
    QObject::connect(nav, &room::ScreenNavigator::laidOut, [&walk] { ++walk.laidOut; });
    for (int i = 0; i < 45; ++i) // the first screen comes to rest
        walk.frame();

    std::vector<double> cpus, entering, steady;
    double worstCpu = 0, worstEntering = 0, worstSteady = 0;
    QString worstCpuAt, worstEnteringAt, worstSteadyAt;
    QStringList seen, over;
    // Sub-screens that a Next passed over, which the learner opens from their main screen's
    // template (picking one of its items): visited in turn before the walk goes on.
    QList<int> picks;
    for (int step = 0; step < 120; ++step) {
        const int from = nav->screenIndex();
        const int laidOutBefore = walk.laidOut;
        media::Narrator *narrator = walk.room->narrator();
        const pugi::xml_node narrationBefore = narrator ? narrator->element() : pugi::xml_node();
        // The learner waits for the way on: a stepping template's own next, or the navigator's.
        platform::View *next = nullptr;
        const int pick = picks.isEmpty() ? -1 : picks.takeFirst();
        for (int wait = 0; pick < 0 && wait < 600 && !next; ++wait) {
            next = shownView(walk.room, QStringLiteral("next"));
            platform::View *button = nav->nextScreenButton();
            if (!next && button && button->isVisible() && button->opacity() > 0)
                next = button;
            if (!next)
                steady.push_back(walk.frame());
        }
        const double cpuStart = benchframes::processCpuMs();
        if (pick >= 0) {
            nav->setScreenIndex(pick);
        } else if (next) {
            next->dispatchEvent(platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
        } else {
            // The quiz holds its own way on: the learner would pick the next topic.
            const QList<int> &mains = nav->screensList()->mainScreenIndexes();
            const auto later = std::upper_bound(mains.cbegin(), mains.cend(), from);
            if (later == mains.cend())
                break;
            nav->setScreenIndex(*later);
        }
        // Until the new screen is laid out, its narration has started (or none is due) and a
        // frame shows it. The CPU counted is the Next's own work: the click, the frame that
        // builds and lays out the new screen and the one that starts its narration; the frames
        // of the fades in between are judged by the frame times below.
        int frames = 0;
        std::vector<double> times;
        double frameStart = benchframes::processCpuMs();
        double cpu = frameStart - cpuStart; // the click
        bool laid = false, narrated = false;
        for (; frames < 60 && !(laid && narrated); ++frames) {
            times.push_back(walk.frame());
            const double frameEnd = benchframes::processCpuMs();
            const bool laidNow = !laid && walk.laidOut > laidOutBefore;
            const bool started = narrator && narrator->element() != narrationBefore;
            const bool narratedNow = !narrated && (started || frames >= 10);
            if (laidNow || (narratedNow && started))
                cpu += frameEnd - frameStart;
            laid = laid || laidNow;
            narrated = narrated || narratedNow;
            frameStart = frameEnd;
        }
        if (!laid && nav->screenIndex() == from)
            break; // the end of the course
        const course::ScreensList *screens = nav->screensList();
        const QString at = screens->getScreenID(nav->screenIndex());
        seen << at;
        cpus.push_back(cpu);
        if (cpu > 16.7)
            over << QStringLiteral("%1 (%2 ms)").arg(at).arg(cpu, 0, 'f', 1);
        if (qEnvironmentVariableIsSet("DETAIL"))
            std::printf("  %s (from position %d to %d): CPU %.2f ms in %d frames\n", qPrintable(at),
                        from, nav->screenIndex(), cpu, frames);
        if (cpu > worstCpu) {
            worstCpu = cpu;
            worstCpuAt = at;
        }
        for (; frames < 30; ++frames)
            times.push_back(walk.frame());
        for (const double time : times) {
            entering.push_back(time);
            if (time > worstEntering) {
                worstEntering = time;
                worstEnteringAt = at;
            }
        }
        for (int i = 0; i < 15; ++i) {
            const double time = walk.frame();
            steady.push_back(time);
            if (time > worstSteady) {
                worstSteady = time;
                worstSteadyAt = at;
            }
        }
        // A Next that passed over sub-screens of the screen it left: back there (not measured),
        // then each of them as the learner picks it.
        if (pick < 0 && picks.isEmpty()) {
            QList<int> passed;
            for (int position = from + 1; position < nav->screenIndex(); ++position) {
                const QString id = screens->getScreenID(position);
                if (!course::ScreensList::isMainScreen(id) && !seen.contains(id))
                    passed << position;
            }
            if (!passed.isEmpty()) {
                picks = passed;
                nav->setScreenIndex(from);
                for (int i = 0; i < 45; ++i)
                    walk.frame();
            }
        }
    }
    if (cpus.empty()) {
        std::fprintf(stderr, "no Next led anywhere\n");
        return 1;
    }
    std::printf("sample course walked with Next: %zu screens (%s)\n", cpus.size(),
                qPrintable(seen.join(QLatin1Char(' '))));
    std::printf("Next to the new screen laid out, narrated and drawn: process CPU median %.2f ms, "
                "worst %.2f ms (screen %s) (goal: at most 16.7 ms on every screen)\n",
                benchframes::median(cpus), worstCpu, qPrintable(worstCpuAt));
    if (!over.isEmpty())
        std::printf("  over 16.7 ms: %s\n", qPrintable(over.join(QStringLiteral(", "))));
    std::printf("frames of the first second on a screen: median %.2f ms, worst %.2f ms (screen "
                "%s) (goal: none over 8 ms)\n",
                benchframes::median(entering), worstEntering, qPrintable(worstEnteringAt));
    std::printf("steady frames after it: median %.2f ms, worst %.2f ms (screen %s) (goal: at most "
                "4 ms)\n",
                benchframes::median(steady), worstSteady, qPrintable(worstSteadyAt));
    delete walk.room;
    return 0;
}

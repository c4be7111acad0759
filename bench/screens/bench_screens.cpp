// Two measurements of the screen player, on the virtual clock in an offscreen window:
//  - transition: from a click of the next button to the new screen laid out (title, body, extra
//    boxes, its picture loaded and shown), for a text-and-picture screen; CPU time per
//    transition, goal: within one 16.7 ms frame;
//  - large course: a course of 10,000 screens, from the room's creation to its first screen
//    drawn (the course document fetched and read, the screen built and a frame rendered);
//    goal: 300 ms.
// Run: build/bin/bench_screens (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software).
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/LocalStore.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "room/ContentWrapper.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "templates/registerTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A text-and-picture main screen (template 13, so that the navigator shows its picture).
QString screen(int id)
{
    return QStringLiteral(
               "<screen><screen_id>%1</screen_id><Template>13</Template><Section>Part %2</Section>"
               "<Title x=\"40\" y=\"70\" width=\"620\" height=\"50\">&lt;P&gt;&lt;FONT "
               "SIZE=\"26\"&gt;&lt;B&gt;Screen %1&lt;/B&gt;&lt;/FONT&gt;&lt;/P&gt;</Title>"
               "<Content x=\"40\" y=\"140\" width=\"420\" height=\"220\">&lt;P&gt;&lt;FONT "
               "SIZE=\"15\"&gt;Some body text with a &lt;B&gt;bold&lt;/B&gt; and an "
               "&lt;I&gt;italic&lt;/I&gt; run, long enough to wrap over a few lines of the "
               "panel as a course's screens do.&lt;/FONT&gt;&lt;/P&gt;</Content>"
               "<Content_1 x=\"520\" y=\"420\" width=\"300\" height=\"50\" hasBackground=\"true\" "
               "bgColor=\"#FFF2CC\">A box</Content_1>"
               "<Image x=\"520\" y=\"140\" width=\"400\" height=\"250\">p.png</Image></screen>")
        .arg(id)
        .arg(id / 10 + 1);
}

void writeCourse(const QString &folder, int count)
{
    QString items, screens;
    for (int id = 1; id <= count; ++id) {
        // Main screens are 1..99; a larger course carries sub-screens under its main screens.
        const int main = (id - 1) % 99 + 1;
        if (id <= 99) {
            items += QStringLiteral("<item item_url=\"%1\" item_label=\"S%1\"/>").arg(main);
            screens += screen(main);
        } else {
            screens += QStringLiteral("<screen><screen_id>%1%2</screen_id><Title>Step</Title>"
                                      "</screen>")
                           .arg(main)
                           .arg(id % 100, 2, 10, QLatin1Char('0'));
        }
    }
    QDir(folder).mkpath(QStringLiteral("xml"));
    QFile file(folder + QStringLiteral("/xml/information.xml"));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<?xml version=\"1.0\"?><screens><background><menu>%1</menu>"
                              "</background>%2<settings><preloader>0</preloader></settings>"
                              "<scorm><screen_scorm_finish>99</screen_scorm_finish></scorm>"
                              "</screens>")
                   .arg(items, screens)
                   .toUtf8());
    QImage picture(400, 250, QImage::Format_RGB32);
    picture.fill(QColor("#5b8dc9"));
    picture.save(folder + QStringLiteral("/p.png"));
}

// Runs the event loop and lets virtual time pass, a millisecond a round, until done() holds:
// the pause before a template starts costs no real time.
bool until(const std::function<bool()> &done, int rounds = 100000)
{
    for (int i = 0; i < rounds && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        platform::Clock::instance().advance(1);
    }
    return done();
}

struct Player
{
    QTemporaryDir data;
    QQuickWindow window;
    std::unique_ptr<platform::Stage> stage;
    room::Room *room = nullptr;

    explicit Player(const QString &course)
    {
        platform::LocalStore::setDataDirectory(data.path());
        platform::CourseFiles::setCurrent(platform::CourseFiles(course));
        window.resize(1070, 650);
        stage = std::make_unique<platform::Stage>(&window);
        window.show();
    }
    ~Player()
    {
        delete room;
        stage.reset();
    }
    room::ScreenNavigator *navigator() const { return room ? room->screenNavigator() : nullptr; }
    bool pictureShown() const
    {
        room::ScreenNavigator *nav = navigator();
        return nav && nav->imageHolder()->isVisible() && !nav->imageHolder()->childItems().isEmpty()
            && nav->titleField()->isVisible();
    }
};

void transition()
{
    QTemporaryDir course;
    writeCourse(course.path(), 60);
    Player player(course.path());
    player.room = room::Room::create();
    player.stage->addChild(player.room);
    if (!until([&] { return player.pictureShown(); })) {
        std::fprintf(stderr, "transition: the first screen did not show\n");
        return;
    }
    std::vector<double> cpu, wall;
    for (int i = 0; i < 50; ++i) {
        room::ScreenNavigator *nav = player.navigator();
        const int from = nav->screenIndex();
        QElapsedTimer timer;
        timer.start();
        const double start = cpuMs();
        nav->nextScreenButton()->dispatchEvent(
            platform::MouseEvent(QLatin1String(platform::MouseEvent::CLICK)));
        until([&] { return nav->screenIndex() != from && player.pictureShown(); });
        cpu.push_back(cpuMs() - start);
        wall.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    std::printf("transition, text and picture: %zu runs, CPU median %.2f ms, p90 %.2f ms, "
                "wall median %.2f ms (goal: CPU within 16.7 ms)\n",
                cpu.size(), cpu[cpu.size() / 2], cpu[cpu.size() * 9 / 10], wall[wall.size() / 2]);
}

void largeCourse()
{
    QTemporaryDir course;
    writeCourse(course.path(), 10000);
    Player player(course.path());
    QElapsedTimer timer;
    timer.start();
    const double start = cpuMs();
    player.room = room::Room::create();
    player.stage->addChild(player.room);
    if (!until([&] { return player.pictureShown(); })) {
        std::fprintf(stderr, "large course: the first screen did not show\n");
        return;
    }
    const double laidOut = timer.nsecsElapsed() / 1e6;
    // The grab renders a frame of the window as it stands.
    const QImage frame = player.window.grabWindow();
    std::printf("10,000-screen course to its first screen drawn: %.1f ms wall (%.1f ms laid "
                "out), %.1f ms CPU, frame %dx%d (goal: 300 ms)\n",
                timer.nsecsElapsed() / 1e6, laidOut, cpuMs() - start, frame.width(),
                frame.height());
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    templates::registerTemplates();
    transition();
    largeCourse();
    return 0;
}

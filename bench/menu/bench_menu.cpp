// The thumbnail menu with many thumbnails, on the virtual clock in an offscreen window: from
// the root going on the display to the strip and the quick grid loaded (every thumbnail read,
// scaled and placed), for menus of 100 and 1,000 pictures; wall and CPU time and the growth of
// the process's resident memory. Goal: 100 thumbnails within 1 s.
// Run: build/bin/bench_menu (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software).
#include "menu/FastNavigator.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"
#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/Stage.h"
#include "platform/View.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void run(int count)
{
    QTemporaryDir course;
    QDir(course.path()).mkpath(QStringLiteral("images/thumbs"));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor("#3a6ea5"));
    picture.save(course.filePath(QStringLiteral("images/thumbs/t.jpg")), "JPG");
    platform::CourseFiles::setCurrent(platform::CourseFiles(course.path()));
    QString pictures;
    for (int i = 0; i < count; ++i)
        pictures += QStringLiteral("<picture thumb=\"t.jpg\" label=\"Topic %1\" category=\"%2\" "
                                   "screenId=\"%1\"/>")
                        .arg(i + 1)
                        .arg(i < count / 2 ? QStringLiteral("A") : QStringLiteral("B"));

    QQuickWindow window;
    window.resize(1070, 650);
    platform::Stage stage(&window);
    window.show();
    auto *room = new platform::View;
    room->setSize(QSizeF(1070, 650));
    auto *coordinator = new platform::View(room);
    stage.addChild(room);

    const long memoryBefore = residentKb();
    QElapsedTimer timer;
    timer.start();
    const double start = cpuMs();
    auto *root = new menu::MainApplication;
    root->setShowSecondMenu(true);
    root->setData(QStringLiteral("<VirtualGallery><pictures>%1</pictures></VirtualGallery>")
                      .arg(pictures)
                      .toUtf8());
    root->setParentItem(coordinator);
    const auto loaded = [&] {
        return root->navigator() && root->navigator()->isLoaded() && root->fastNavigator()
            && root->fastNavigator()->isLoaded();
    };
    while (!loaded() && timer.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        platform::Clock::instance().advance(0);
    }
    std::printf("%d thumbnails, strip and grid loaded: %.0f ms wall, %.0f ms CPU, +%ld KiB "
                "resident%s (goal: 100 within 1 s)\n",
                count, timer.nsecsElapsed() / 1e6, cpuMs() - start, residentKb() - memoryBefore,
                loaded() ? "" : " (not finished)");
    delete root;
    delete room;
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    run(100);
    run(1000);
    return 0;
}

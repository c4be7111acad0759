// The thumbnail menu with many thumbnails, each size in a fresh process (as a learner's room
// starts with its menu), on the virtual clock in an offscreen window: from the menu's root
// going on the display to the strip and the quick grid loaded (every thumbnail read from a
// file of its own and placed) and a frame drawn; wall and CPU time, and the growth of the
// process's resident memory and of its peak. Goal: 1,000 thumbnails in at most 300 ms and
// 60 MiB.
// Run: build/bin/bench_menu [SIZES...] (default 100 1000; QT_QPA_PLATFORM=offscreen
// QT_QUICK_BACKEND=software are set for the runs).
#include "Frames.h"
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
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// One size, in this process: prints "WALL CPU RSS_GROWTH PEAK_GROWTH" (ms, ms, MiB, MiB).
int runOne(int count)
{
    platform::Clock::useVirtualTime();
    int argc = 1;
    char name[] = "bench_menu";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QTemporaryDir course;
    QDir(course.path()).mkpath(QStringLiteral("images/thumbs"));
    QString pictures;
    for (int i = 0; i < count; ++i) {
        // A picture of its own for every thumbnail, of a course's thumbnail size.
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
        picture.save(course.filePath(QStringLiteral("images/thumbs/t%1.jpg").arg(i)), "JPG");
        pictures += QStringLiteral("<picture thumb=\"t%1.jpg\" label=\"Topic %1\" category=\"%2\" "
                                   "screenId=\"%1\"/>")
                        .arg(i + 1)
                        .arg(i < count / 2 ? QStringLiteral("A") : QStringLiteral("B"));
    }
    platform::CourseFiles::setCurrent(platform::CourseFiles(course.path()));
    const QByteArray data
        = QStringLiteral("<VirtualGallery><pictures>%1</pictures></VirtualGallery>")
              .arg(pictures)
              .toUtf8();

    QQuickWindow window;
    window.resize(1070, 650);
    platform::Stage stage(&window);
    window.show();
    benchframes::FrameMeter meter(&window);
    meter.draw();
    auto *room = new platform::View;
    room->setSize(QSizeF(1070, 650));
    auto *coordinator = new platform::View(room);
    stage.addChild(room);
    meter.draw();

    const double rssBefore = statusKb("VmRSS:");
    const double peakBefore = statusKb("VmHWM:");
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = benchframes::processCpuMs();
    auto *root = new menu::MainApplication;
    root->setShowSecondMenu(true);
    root->setData(data);
    root->setParentItem(coordinator);
    const auto loaded = [&] {
        return root->navigator() && root->navigator()->isLoaded() && root->fastNavigator()
            && root->fastNavigator()->isLoaded();
    };
    while (!loaded() && timer.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        platform::Clock::instance().advance(0);
    }
    meter.draw();
    const double wall = double(timer.nsecsElapsed()) / 1e6;
    const double cpu = benchframes::processCpuMs() - cpuStart;
    std::printf("%.1f %.1f %.1f %.1f %d\n", wall, cpu, (statusKb("VmRSS:") - rssBefore) / 1024.0,
                (statusKb("VmHWM:") - peakBefore) / 1024.0, loaded() ? 1 : 0);
    delete root;
    delete room;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--one") == 0)
        return runOne(std::max(1, atoi(argv[2])));
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << std::max(1, atoi(argv[i]));
    if (sizes.isEmpty())
        sizes = {100, 1000};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    for (const int count : sizes) {
        QProcess one;
        one.setProcessEnvironment(environment);
        one.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--one"), QString::number(count)});
        if (!one.waitForFinished(180000) || one.exitCode() != 0) {
            std::fprintf(stderr, "the run of %d thumbnails failed\n", count);
            return 1;
        }
        const QList<QByteArray> figures = one.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 5) {
            std::fprintf(stderr, "the run of %d thumbnails printed no figures\n", count);
            return 1;
        }
        std::printf("%5d thumbnails, strip and grid loaded and drawn (a fresh process): %6.0f ms "
                    "wall, %6.0f ms CPU, +%.1f MiB resident, peak +%.1f MiB%s (goal: 1,000 in at "
                    "most 300 ms and 60 MiB)\n",
                    count, figures[0].toDouble(), figures[1].toDouble(), figures[2].toDouble(),
                    figures[3].toDouble(), figures[4] == "1" ? "" : " (not finished)");
    }
    return 0;
}

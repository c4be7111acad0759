// The room program's start-up, measured from outside: `room --offscreen --virtual-time
// --screenshot FILE` on the sample course (the clock is stepped while nothing is fetched, so the
// intro and the start-up take no real time of their own). Real time from the start of the
// process to the picture on disk (looked for every 5 ms) and to the process's end; best and
// median of the runs. Goal: the whole run well under 2 s.
// Run: build/bin/bench_startup [RUNS] (default 5).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%s: best %.0f ms, median %.0f ms\n", what, times.front(), times[times.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    std::vector<double> pictures;
    std::vector<double> ends;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir data;
        const QString picture = data.filePath(QStringLiteral("shot.png"));
        QProcess room;
        room.setProcessEnvironment(environment);
        room.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        room.start(QStringLiteral(ROOM_BINARY),
                   {QStringLiteral("--course"),
                    QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course"),
                    QStringLiteral("--offscreen"), QStringLiteral("--virtual-time"),
                    QStringLiteral("--data-dir"), data.path(), QStringLiteral("--screenshot"),
                    picture});
        double pictureAt = -1;
        while (!room.waitForFinished(5) && timer.elapsed() < 60000) {
            if (pictureAt < 0 && QFileInfo::exists(picture))
                pictureAt = double(timer.nsecsElapsed()) / 1e6;
        }
        const double endAt = double(timer.nsecsElapsed()) / 1e6;
        if (room.state() != QProcess::NotRunning || room.exitCode() != 0
            || !QFileInfo::exists(picture)) {
            std::fprintf(stderr, "run %d: the room did not write its picture (exit %d)\n", run + 1,
                         room.exitCode());
            return 1;
        }
        pictures.push_back(pictureAt < 0 ? endAt : pictureAt);
        ends.push_back(endAt);
    }
    std::printf("screenshot in virtual time, %d runs (goal: the whole run well under 2000 ms)\n",
                runs);
    report("picture written", pictures);
    report("program ended", ends);
    return 0;
}

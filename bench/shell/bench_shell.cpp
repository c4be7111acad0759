// The app's start, measured from outside beside the room's own: `lectern --offscreen
// --virtual-time --screenshot FILE` (to its first view drawn) and `room --course
// examples/sample-course --offscreen --virtual-time --screenshot FILE` (to its first screen),
// each a fresh process with fresh stores, taken in turns in one run. Real time from the start
// of the process to the picture on disk (looked for every 2 ms); best and median of each, and
// the ratio of the medians, which is judged: the app's first view within 2x the room's first
// screen.
// Run: build/bin/bench_shell [RUNS] (default 7).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds to the picture, or -1 when the program did not write it.
double pictureTime(const QString &program, QStringList arguments)
{
    QTemporaryDir data;
    const QString picture = data.filePath(QStringLiteral("shot.png"));
    arguments << QStringLiteral("--offscreen") << QStringLiteral("--virtual-time")
              << QStringLiteral("--data-dir") << data.filePath(QStringLiteral("stores"))
              << QStringLiteral("--screenshot") << picture;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double at = -1;
    while (!process.waitForFinished(2) && timer.elapsed() < 60000) {
        if (at < 0 && QFileInfo::exists(picture))
            at = double(timer.nsecsElapsed()) / 1e6;
    }
    if (process.state() != QProcess::NotRunning || process.exitCode() != 0
        || !QFileInfo::exists(picture))
        return -1;
    return at < 0 ? double(timer.nsecsElapsed()) / 1e6 : at;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7);
    std::vector<double> shell;
    std::vector<double> room;
    for (int run = 0; run < runs; ++run) {
        const double appTime
            = pictureTime(QStringLiteral(LECTERN_BINARY), {QStringLiteral("--no-keychain")});
        const double roomTime
            = pictureTime(QStringLiteral(ROOM_BINARY),
                          {QStringLiteral("--course"),
                           QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course")});
        if (appTime < 0 || roomTime < 0) {
            std::fprintf(stderr, "run %d: a program did not write its picture\n", run + 1);
            return 1;
        }
        shell.push_back(appTime);
        room.push_back(roomTime);
    }
    std::printf("first picture in virtual time, %d runs of each, in turns\n", runs);
    std::printf("app, first view drawn:    best %.0f ms, median %.0f ms\n",
                *std::min_element(shell.begin(), shell.end()), median(shell));
    std::printf("room, first screen drawn: best %.0f ms, median %.0f ms\n",
                *std::min_element(room.begin(), room.end()), median(room));
    const double ratio = median(shell) / median(room);
    std::printf("ratio app / room: %.2f (goal: at most 2.00)\n", ratio);
    return 0;
}

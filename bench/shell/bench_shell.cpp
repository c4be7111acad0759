// The app as a learner gets it, beside the stand-alone room, in fresh processes taking turns in
// one run (offscreen, software rendering, virtual time, fresh stores each):
//  1. start: `lectern --screenshot` (to its first view drawn) beside `room --course
//     examples/sample-course --screenshot` (to its first screen); judged: the app's median within
//     2x the room's.
//  2. opening the course: in `lectern --drive -`, from the tap on the welcome view's "Open" (the
//     launch of a learner not signed in, tracked on the device as the stand-alone room is) to the
//     room's first screen drawn, beside the stand-alone room's start on the same course; judged:
//     within 1.5x.
//  3. memory: the resident memory of the app with the course open on its first screen, beside
//     the stand-alone room on its first screen; judged: at most 30 MiB more.
// Run: build/bin/bench_shell [RUNS] (default 7).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString COURSE = QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

QProcessEnvironment headless()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    return environment;
}

// Waits (2 ms at a time) for file to appear while the process runs; milliseconds since timer's
// start, or -1.
double until(const QString &file, QProcess &process, const QElapsedTimer &timer)
{
    while (!QFileInfo::exists(file)) {
        if (process.state() == QProcess::NotRunning || timer.elapsed() > 60000)
            return -1;
        process.waitForFinished(2);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Milliseconds from the start of the program to its --screenshot picture, or -1.
double pictureTime(const QString &program, QStringList arguments)
{
    QTemporaryDir data;
    const QString picture = data.filePath(QStringLiteral("shot.png"));
    arguments << QStringLiteral("--offscreen") << QStringLiteral("--virtual-time")
              << QStringLiteral("--data-dir") << data.filePath(QStringLiteral("stores"))
              << QStringLiteral("--screenshot") << picture;
    QProcess process;
    process.setProcessEnvironment(headless());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    const double at = until(picture, process, timer);
    process.waitForFinished(60000);
    return process.exitCode() == 0 ? at : -1;
}

// The resident memory of a running process now, in MiB.
double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmRSS:");
    if (at < 0)
        return -1;
    return text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toDouble()
        / 1024;
}

// A drive walk's `state` line (empty when none comes).
QJsonObject readState(QProcess &process)
{
    QByteArray line;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        if (process.canReadLine()) {
            line = process.readLine();
            if (line.startsWith('{'))
                return QJsonDocument::fromJson(line).object();
            continue;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForReadyRead(50);
    }
    return {};
}

struct Opening
{
    double tapToScreen = -1;
    double memory = -1;
};

// The app on its welcome view; the tap on "Open" to the room's first screen drawn, then the
// app's memory with the room open.
Opening openInApp()
{
    QTemporaryDir data;
    const QString picture = data.filePath(QStringLiteral("room.png"));
    QProcess process;
    process.setProcessEnvironment(headless());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(LECTERN_BINARY),
                  {QStringLiteral("--offscreen"), QStringLiteral("--virtual-time"),
                   QStringLiteral("--no-keychain"), QStringLiteral("--course"), COURSE,
                   QStringLiteral("--data-dir"), data.filePath(QStringLiteral("stores")),
                   QStringLiteral("--drive"), QStringLiteral("-")});
    Opening opening;
    process.write("state\n");
    if (readState(process).value("view").toString() != u"welcome")
        return opening;
    QElapsedTimer timer;
    timer.start();
    process.write(
        QStringLiteral("click welcome/open\nwait room\nscreenshot %1\n").arg(picture).toUtf8());
    opening.tapToScreen = until(picture, process, timer);
    process.write("wait 2000\nstate\n");
    const QJsonObject state = readState(process);
    if (state.value("room").toObject().value("phase").toString() == u"running")
        opening.memory = residentMiB(process.processId());
    process.write("quit\n");
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return opening;
}

// The stand-alone room's memory on its first screen of the course.
double roomMemory()
{
    QTemporaryDir data;
    QProcess process;
    process.setProcessEnvironment(headless());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(ROOM_BINARY),
                  {QStringLiteral("--offscreen"), QStringLiteral("--virtual-time"),
                   QStringLiteral("--course"), COURSE, QStringLiteral("--data-dir"),
                   data.filePath(QStringLiteral("stores")), QStringLiteral("--drive"),
                   QStringLiteral("-")});
    // The intro plays out, the first screen comes, and 2 s pass on it.
    double memory = -1;
    QJsonObject state;
    for (int i = 0; i < 30 && state.value("phase").toString() != u"running"; ++i) {
        process.write("wait 1000\nstate\n");
        state = readState(process);
    }
    if (state.value("phase").toString() == u"running") {
        process.write("wait 2000\nstate\n");
        readState(process);
        memory = residentMiB(process.processId());
    }
    process.write("quit\n");
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return memory;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7);
    std::vector<double> appStart, roomStart, tap, appMemory, roomAlone;
    for (int run = 0; run < runs; ++run) {
        const double first
            = pictureTime(QStringLiteral(LECTERN_BINARY), {QStringLiteral("--no-keychain")});
        const double room
            = pictureTime(QStringLiteral(ROOM_BINARY), {QStringLiteral("--course"), COURSE});
        const Opening opening = openInApp();
        const double alone = roomMemory();
        if (first < 0 || room < 0 || opening.tapToScreen < 0 || opening.memory < 0 || alone < 0) {
            std::fprintf(stderr, "run %d: a program did not come to its picture or its state\n",
                         run + 1);
            return 1;
        }
        appStart.push_back(first);
        roomStart.push_back(room);
        tap.push_back(opening.tapToScreen);
        appMemory.push_back(opening.memory);
        roomAlone.push_back(alone);
    }
    std::printf("the app beside the stand-alone room, %d fresh processes of each, in turns "
                "(virtual time, offscreen, software rendering)\n",
                runs);
    std::printf("app, first view drawn:                  best %.0f ms, median %.0f ms\n",
                best(appStart), median(appStart));
    std::printf("room, first screen drawn (from start):  best %.0f ms, median %.0f ms\n",
                best(roomStart), median(roomStart));
    std::printf("app, tap on Open to the first screen:   best %.0f ms, median %.0f ms\n", best(tap),
                median(tap));
    std::printf("ratio app start / room start: %.2f (goal: at most 2.00)\n",
                median(appStart) / median(roomStart));
    std::printf("ratio tap to first screen / room start: %.2f (goal: at most 1.50)\n",
                median(tap) / median(roomStart));
    std::printf("resident memory on the first screen: app with the room %.1f MiB, room alone "
                "%.1f MiB (medians)\n",
                median(appMemory), median(roomAlone));
    std::printf("app with the room - room alone: %+.1f MiB (goal: at most +30.0 MiB)\n",
                median(appMemory) - median(roomAlone));
    return 0;
}

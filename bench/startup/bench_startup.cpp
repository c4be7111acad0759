// Start-up as a learner gets it: each run a fresh process, from its start to the first screen
// drawn (the picture on disk; the room writes it once the first screen has faded in, the floor
// after its first frame) and to the process's end, with its peak resident memory and CPU time.
// The programs take turns, so that all of them see the same machine:
//  - the floor (bench_floor): a Qt Quick window of the scene's size with one rich text;
//  - the room on the sample course, `room --offscreen --virtual-time --screenshot FILE` with
//    a fresh data folder (the intro and the fades take no real time);
//  - the room on generated courses of 50,000 screens, with 2,000 and with 15 menu items.
// Goals: the sample course at most 3x the floor's time and at most the floor's peak memory
// + 50 MiB; 50,000 screens with 2,000 menu items at most 1 s, with 15 at most 400 ms.
//   bench_startup [RUNS] [ROOM]   default 7 runs of the room built beside; prints medians
#include "GeneratedCourse.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

extern char **environ;

namespace {

struct Sample
{
    double pictureMs = -1;
    double endMs = -1;
    double peakMiB = 0;
    double cpuMs = 0;
};

// Runs the program to its end, looking for the picture every half millisecond and at its
// peak memory every other millisecond.
bool run(const QStringList &arguments, const QString &picture, Sample &sample)
{
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // The peak of the process's own memory: what wait4 reports also holds this program's
    // memory, which the child shared until it started the program.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    const auto readPeak = [&] {
        if (!status.isOpen() && !status.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        status.seek(0);
        const QByteArray text = status.read(4096);
        const qsizetype at = text.indexOf("VmHWM:");
        if (at >= 0) {
            const qsizetype end = text.indexOf('\n', at);
            const double kb
                = text.mid(at + 6, end - at - 6).trimmed().split(' ').first().toDouble();
            sample.peakMiB = std::max(sample.peakMiB, kb / 1024.0);
        }
    };
    int code = 0;
    rusage usage {};
    for (int poll = 0;; ++poll) {
        if (poll % 4 == 0)
            readPeak();
        const pid_t done = wait4(pid, &code, WNOHANG, &usage);
        const double now = double(timer.nsecsElapsed()) / 1e6;
        if (sample.pictureMs < 0 && QFileInfo::exists(picture))
            sample.pictureMs = now;
        if (done == pid) {
            sample.endMs = now;
            break;
        }
        if (done < 0 || now > 120000) {
            kill(pid, SIGKILL);
            waitpid(pid, &code, 0);
            return false;
        }
        const timespec pause {0, 500000};
        nanosleep(&pause, nullptr);
    }
    if (!WIFEXITED(code) || WEXITSTATUS(code) != 0 || !QFileInfo::exists(picture))
        return false;
    if (sample.pictureMs < 0)
        sample.pictureMs = sample.endMs;
    sample.cpuMs = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3
        + (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Program
{
    const char *name;
    QString course; // empty: the floor
    std::vector<Sample> samples;

    double medianOf(double Sample::*field) const
    {
        std::vector<double> values;
        for (const Sample &sample : samples)
            values.push_back(sample.*field);
        return median(values);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 7);
    const QString room = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ROOM_BINARY);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);

    QTemporaryDir courses;
    const QString sampleCourse = QStringLiteral(LECTERN_SOURCE_DIR "/examples/sample-course");
    const QString wideMenu = courses.filePath(QStringLiteral("menu2000"));
    const QString shortMenu = courses.filePath(QStringLiteral("menu15"));
    // Media for the first two main screens: what the first screen and its neighbours show.
    if (!benchcourse::writeFolder(wideMenu, {50000, 2000, 25}, 50, sampleCourse)
        || !benchcourse::writeFolder(shortMenu, {50000, 15, 25}, 50, sampleCourse)) {
        std::fprintf(stderr, "cannot write the generated courses\n");
        return 1;
    }
    std::vector<Program> programs = {
        {"floor (Qt Quick window, one rich text)", QString(), {}},
        {"sample course", sampleCourse, {}},
        {"50,000 screens, 2,000 menu items", wideMenu, {}},
        {"50,000 screens, 15 menu items", shortMenu, {}},
    };
    for (int round = 0; round < runs; ++round) {
        for (Program &program : programs) {
            QTemporaryDir data;
            const QString picture = data.filePath(QStringLiteral("shot.png"));
            const QStringList arguments = program.course.isEmpty()
                ? QStringList {QStringLiteral(FLOOR_BINARY), picture}
                : QStringList {room,
                               QStringLiteral("--course"),
                               program.course,
                               QStringLiteral("--offscreen"),
                               QStringLiteral("--virtual-time"),
                               QStringLiteral("--data-dir"),
                               data.filePath(QStringLiteral("data")),
                               QStringLiteral("--screenshot"),
                               picture};
            Sample sample;
            if (!run(arguments, picture, sample)) {
                std::fprintf(stderr, "%s: run %d did not write its picture\n", program.name,
                             round + 1);
                return 1;
            }
            program.samples.push_back(sample);
        }
    }

    std::printf("start-up, %d fresh processes each, taking turns (medians; offscreen, software "
                "renderer)\n",
                runs);
    const Program &floor = programs.front();
    const double floorMs = floor.medianOf(&Sample::pictureMs);
    const double floorPeak = floor.medianOf(&Sample::peakMiB);
    for (const Program &program : programs) {
        const double picture = program.medianOf(&Sample::pictureMs);
        const double peak = program.medianOf(&Sample::peakMiB);
        std::printf("%-40s first screen %6.0f ms (%4.1fx the floor), ended %6.0f ms, CPU %6.0f "
                    "ms, peak %6.1f MiB (floor %+6.1f MiB)\n",
                    program.name, picture, picture / floorMs, program.medianOf(&Sample::endMs),
                    program.medianOf(&Sample::cpuMs), peak, peak - floorPeak);
    }
    const Program &sample = programs.at(1);
    std::printf("goal, sample course: first screen at most 3x the floor: %.1fx; peak memory at "
                "most the floor + 50 MiB: %+.1f MiB\n",
                sample.medianOf(&Sample::pictureMs) / floorMs,
                sample.medianOf(&Sample::peakMiB) - floorPeak);
    std::printf("goal, 50,000 screens: with 2,000 menu items at most 1000 ms: %.0f ms; with 15 at "
                "most 400 ms: %.0f ms\n",
                programs.at(2).medianOf(&Sample::pictureMs),
                programs.at(3).medianOf(&Sample::pictureMs));
    return 0;
}

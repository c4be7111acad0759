// Reading a course definition into the course model (XMLData and its ScreensList) against
// pugixml's raw parse of the same bytes, the floor, on generated courses of the sample's text
// density with valid IDs; and the screen list's lookups.
//  - warm: the two alternate in one process, medians;
//  - cold: each parse is the first of a new process (this program started again), medians;
//  - lookups: getScreenIndexByID of every ID and getSubScreens of every main screen.
// Goals: the model at most 1.3x the raw parse, cold and warm, at every size; a lookup by ID at
// most 1 us at 50,000 screens, and the sub-screens in time proportional to their number.
//   bench_course [runs] [screens...]   defaults: 11 runs; 1000 10000 50000 screens
//   bench_course --write FILE screens  writes the generated course definition instead
#include "GeneratedCourse.h"
#include "course/XMLData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

size_t sink = 0; // keeps the work from being optimised away

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double rawParse(const QByteArray &bytes)
{
    const auto start = Clock::now();
    pugi::xml_document document;
    const pugi::xml_parse_result result
        = document.load_buffer(bytes.constData(), size_t(bytes.size()));
    sink += size_t(result.status) + size_t(bool(document.first_child()));
    return msSince(start);
}

double modelParse(const QByteArray &bytes)
{
    const auto start = Clock::now();
    const course::ParseResult parsed = course::XMLData::parse(bytes);
    sink += size_t(parsed.isOk() ? parsed.xmlData().screensList().length() : 0);
    return msSince(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One parse in a fresh process of this program; its time in ms, or -1.
double coldParse(const char *kind, const QString &file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--cold"), QString::fromLatin1(kind), file});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

bool measure(int screens, int runs)
{
    QStringList ids;
    const QByteArray bytes = benchcourse::informationXml({screens, -1, 0}, &ids);
    const course::ParseResult parsed = course::XMLData::parse(bytes);
    if (!parsed.isOk() || parsed.xmlData().screensList().length() != screens) {
        std::fprintf(stderr, "the generated course does not read back\n");
        return false;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("information.xml"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    out.close();

    // Alternate the two so that neither gets the warmer caches or allocator.
    std::vector<double> raws, models, coldRaws, coldModels;
    for (int r = 0; r < runs; ++r) {
        raws.push_back(rawParse(bytes));
        models.push_back(modelParse(bytes));
    }
    for (int r = 0; r < runs; ++r) {
        coldRaws.push_back(coldParse("raw", file));
        coldModels.push_back(coldParse("model", file));
        if (coldRaws.back() < 0 || coldModels.back() < 0) {
            std::fprintf(stderr, "a cold run failed\n");
            return false;
        }
    }
    const course::ScreensList &list = parsed.xmlData().screensList();
    std::vector<double> lookups, subLists;
    size_t subScreens = 0;
    for (int r = 0; r < runs; ++r) {
        auto start = Clock::now();
        for (const QString &id : std::as_const(ids))
            sink += size_t(list.getScreenIndexByID(id) + 1);
        lookups.push_back(msSince(start) * 1000.0 / double(ids.size()));
        start = Clock::now();
        subScreens = 0;
        for (const int main : list.mainScreenIndexes())
            subScreens += size_t(list.getSubScreens(list.getScreenID(main)).size());
        subLists.push_back(msSince(start) * 1000.0 / double(list.numMainScreens()));
    }
    sink += subScreens;

    const double raw = median(raws), model = median(models);
    const double coldRaw = median(coldRaws), coldModel = median(coldModels);
    std::printf(
        "course: %d screens (%d main, %s IDs), %.2f MB, %.2f KB per screen, %d runs "
        "(medians)\n",
        list.length(), list.numMainScreens(), ids.first().startsWith(u's') ? "s" : "numeric",
        double(bytes.size()) / (1024.0 * 1024.0), double(bytes.size()) / 1024.0 / screens, runs);
    std::printf("  warm: raw parse %8.2f ms, model %8.2f ms = %.2fx (goal: at most 1.3x)\n", raw,
                model, model / raw);
    std::printf("  cold: raw parse %8.2f ms, model %8.2f ms = %.2fx (goal: at most 1.3x)\n",
                coldRaw, coldModel, coldModel / coldRaw);
    std::printf("  getScreenIndexByID: %.3f us per ID (goal: at most 1 us at 50,000 screens)\n",
                median(lookups));
    std::printf("  getSubScreens: %.3f us per main screen, %.1f sub-screens each (goal: "
                "proportional to the sub-screens)\n",
                median(subLists), double(subScreens) / list.numMainScreens());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == QLatin1String("--cold")) {
        const QByteArray bytes = readAll(args.at(2));
        if (bytes.isEmpty())
            return 1;
        const double ms = args.at(1) == QLatin1String("raw") ? rawParse(bytes) : modelParse(bytes);
        std::printf("%.4f\n", ms);
        return sink == 0 ? 1 : 0;
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("--write")) {
        const QByteArray bytes = benchcourse::informationXml({args.at(2).toInt(), -1, 0});
        QFile file(args.at(1));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
            return 1;
        }
        return 0;
    }
    const int runs = std::max(args.size() > 0 ? args.at(0).toInt() : 11, 1);
    std::vector<int> sizes;
    for (qsizetype i = 1; i < args.size(); ++i)
        sizes.push_back(std::max(args.at(i).toInt(), 1));
    if (sizes.empty())
        sizes = {1000, 10000, 50000};
    for (const int screens : sizes) {
        if (!measure(screens, runs))
            return 1;
    }
    return sink == 0 ? 1 : 0;
}

// Cost of reading a large course: XMLData with its ScreensList against pugixml's raw parse of
// the same bytes (the floor), and one getScreenIndexByID for every screen.
//   bench_course [screens] [runs]     defaults: 2000 screens, 21 runs; prints medians
//   bench_course --write FILE [screens]   writes the generated course definition instead
#include "course/XMLData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Main screens with 24 sub-screens each, numbered the course way (1, 101..124, 10, 1001..1024),
// every screen carrying the keys an authored one does.
QByteArray generateCourse(int screens, QStringList &ids)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<screens>\n<background><menu>\n";
    const int perMain = 25;
    const int mains = (screens + perMain - 1) / perMain;
    for (int m = 1; m <= mains; ++m) {
        xml += "<category title=\"Part " + QByteArray::number(m) + "\"><item item_url=\""
            + QByteArray::number(m) + "\" item_label=\"Topic " + QByteArray::number(m)
            + "\" thumbnail=\"" + QByteArray::number(m) + ".jpg\" pic=\"images/"
            + QByteArray::number(m) + ".jpg\" zoom=\"1\" rotate=\"0\"/></category>\n";
    }
    xml += "</menu></background>\n";
    const QByteArray body
        = "&lt;P ALIGN=\"LEFT\"&gt;&lt;FONT SIZE=\"15\" COLOR=\"#333333\"&gt;Keep walkways clear, "
          "wipe up spills at once and report anything that could cause a fall. "
          "&lt;B&gt;Ask&lt;/B&gt;"
          " when in doubt.&lt;/FONT&gt;&lt;/P&gt;";
    for (int i = 0; i < screens; ++i) {
        const int m = i / perMain + 1;
        const int sub = i % perMain;
        QByteArray id = QByteArray::number(m);
        if (sub > 0)
            id += QByteArray::number(sub).rightJustified(2, '0');
        ids.append(QString::fromLatin1(id));
        xml += "<screen>\n<screen_id x=\"0\" y=\"0\">" + id + "</screen_id>\n";
        if (sub == 0)
            xml += "<Template>13</Template>\n<Section>Part " + QByteArray::number(m)
                + "</Section>\n";
        xml += "<Title x=\"40\" y=\"70\" width=\"620\" height=\"50\">&lt;P&gt;&lt;FONT SIZE=\"26\""
               " COLOR=\"#1F4E79\"&gt;&lt;B&gt;Screen "
            + id + "&lt;/B&gt;&lt;/FONT&gt;&lt;/P&gt;</Title>\n";
        xml += "<Content x=\"40\" y=\"140\" width=\"420\" height=\"220\">";
        for (int k = 0; k < 8; ++k)
            xml += body;
        xml += "</Content>\n";
        xml += "<Content_1 x=\"560\" y=\"150\" hasBackground=\"true\" bgColor=\"#FFF2CC\">" + body
            + "</Content_1>\n";
        xml += "<Content_2 x=\"560\" y=\"260\">" + body + "</Content_2>\n";
        xml += "<Image x=\"520\" y=\"140\">images/s" + id + ".jpg</Image>\n";
        xml += "<Image_1 x=\"300\" y=\"200\">images/s" + id + "a.jpg</Image_1>\n";
        xml += "<Narrator x=\"850\" y=\"430\" start=\"0\" stop=\"12.5\" sync1=\"3\" sync2=\"7.5\">"
               "narrator/n"
            + id + ".mp4</Narrator>\n";
        xml += "<Background>images/bg" + QByteArray::number(m % 4) + ".jpg</Background>\n";
        xml += "</screen>\n";
    }
    xml += "<introduction><show_intro>false</show_intro></introduction>\n"
           "<video><server>none</server><video_file_visible>true</video_file_visible></video>\n"
           "<settings><preloader>1</preloader><title_color>0x1F4E79</title_color></settings>\n"
           "<scorm><course_name>Generated</course_name></scorm>\n"
           "<variables><score>0</score></variables>\n</screens>\n";
    return xml;
}

template<typename Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString writeTo;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--write")) {
        writeTo = args.at(1);
        args = args.mid(2);
    }
    const int screens = args.size() > 0 ? args.at(0).toInt() : 2000;
    const int runs = std::max(args.size() > 1 ? args.at(1).toInt() : 21, 1);
    QStringList ids;
    const QByteArray bytes = generateCourse(std::max(screens, 1), ids);
    if (!writeTo.isEmpty()) {
        QFile file(writeTo);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(writeTo));
            return 1;
        }
        return 0;
    }

    size_t sink = 0; // keeps the work from being optimised away
    const auto rawParse = [&] {
        pugi::xml_document document;
        const pugi::xml_parse_result result
            = document.load_buffer(bytes.constData(), size_t(bytes.size()));
        sink += size_t(result.status) + size_t(bool(document.first_child()));
    };
    const auto buildModel = [&] {
        const course::ParseResult parsed = course::XMLData::parse(bytes);
        sink += size_t(parsed.xmlData().screensList().length());
    };
    // Alternate the two so that neither gets the warmer caches or allocator.
    std::vector<double> raws, models;
    for (int r = 0; r < runs; ++r) {
        raws.push_back(medianMs(1, rawParse));
        models.push_back(medianMs(1, buildModel));
    }
    std::sort(raws.begin(), raws.end());
    std::sort(models.begin(), models.end());
    const double raw = raws[raws.size() / 2];
    const double model = models[models.size() / 2];
    const course::ParseResult parsed = course::XMLData::parse(bytes);
    if (!parsed.isOk()) {
        std::fprintf(stderr, "generated course does not parse: %s\n",
                     qPrintable(parsed.error().message));
        return 1;
    }
    const course::ScreensList &list = parsed.xmlData().screensList();
    const double lookups = medianMs(runs, [&] {
        for (const QString &id : std::as_const(ids))
            sink += size_t(list.getScreenIndexByID(id) + 1);
    });

    std::printf("course: %d screens, %.2f MB, %d runs (medians)\n", list.length(),
                double(bytes.size()) / (1024.0 * 1024.0), runs);
    std::printf("pugixml raw parse          %8.2f ms\n", raw);
    std::printf("XMLData + ScreensList      %8.2f ms   %.2fx the raw parse (goal: at most 1.5x)\n",
                model, model / raw);
    std::printf("getScreenIndexByID x %-5lld %8.2f ms   %.2f us per lookup\n",
                static_cast<long long>(ids.size()), lookups, lookups * 1000.0 / double(ids.size()));
    return sink == 0 ? 1 : 0;
}

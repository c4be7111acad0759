#pragma once

// Large courses for the benchmarks, written the way course makers write them: the sample
// course's text density (about 0.75 KB of definition per screen), IDs that keep the numbering
// rule (numbers while they fit, "s" IDs beyond 99 main screens), and, when asked, a distinct
// picture, background and narration file for every screen, so that nothing is shown twice
// from one cached file.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace benchcourse {

struct Options
{
    int screens = 1000;
    // Items in the menu; -1: one per main screen.
    int menuItems = -1;
    // Screens per main screen (the main screen and its sub-screens); 0: as the ID rule allows.
    int perMain = 0;
};

// The main screen and sub-screen shape of a course of that many screens.
struct Shape
{
    bool sIds = false;
    int perMain = 1;
    int mains = 1;
};

inline Shape shapeOf(const Options &options)
{
    Shape shape;
    const int screens = std::max(options.screens, 1);
    // Numeric IDs allow main screens 1 to 99 with at most 99 sub-screens each.
    shape.sIds = screens > 99 * 100;
    shape.perMain = options.perMain > 0
        ? options.perMain
        : (shape.sIds ? 25 : std::clamp((screens + 98) / 99, 1, 100));
    if (!shape.sIds)
        shape.perMain = std::min(shape.perMain, 100);
    shape.mains = (screens + shape.perMain - 1) / shape.perMain;
    return shape;
}

// The ID of sub-screen `sub` (0: the main screen itself) of main screen `main` (from 1).
inline QByteArray screenId(const Shape &shape, int main, int sub)
{
    if (shape.sIds) {
        QByteArray id = "s" + QByteArray::number(main);
        if (sub > 0)
            id += "#" + QByteArray::number(sub);
        return id;
    }
    QByteArray id = QByteArray::number(main);
    if (sub > 0)
        id += QByteArray::number(sub).rightJustified(2, '0');
    return id;
}

// The file names a screen's definition refers to, from its list position.
inline QByteArray pictureOf(int position)
{
    return "images/p" + QByteArray::number(position) + ".jpg";
}
inline QByteArray backgroundOf(int main)
{
    return "images/bg" + QByteArray::number(main) + ".jpg";
}
inline QByteArray narrationOf(int main)
{
    return "narrator/n" + QByteArray::number(main) + ".mp3";
}

// `xml/information.xml` of the course; `ids` (when given) receives every screen's ID in order.
inline QByteArray informationXml(const Options &options, QStringList *ids = nullptr)
{
    const Shape shape = shapeOf(options);
    const int screens = std::max(options.screens, 1);
    const int items
        = options.menuItems < 0 ? shape.mains : std::min(options.menuItems, shape.mains);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<screens>\n  <background>\n"
                     "    <menu>\n";
    for (int m = 1; m <= items; ++m) {
        if ((m - 1) % 10 == 0) {
            if (m > 1)
                xml += "      </category>\n";
            xml += "      <category title=\"Part " + QByteArray::number((m - 1) / 10 + 1) + "\">\n";
        }
        xml += "        <item item_url=\"" + screenId(shape, m, 0) + "\" item_label=\"Topic "
            + QByteArray::number(m) + "\" thumbnail=\"t" + QByteArray::number(m)
            + ".jpg\" pic=\"images/t" + QByteArray::number(m)
            + ".jpg\" zoom=\"1\" rotate=\"0\"/>\n";
    }
    if (items > 0)
        xml += "      </category>\n";
    xml += "    </menu>\n  </background>\n";
    // Sentences of the sample's length, varied so that no two screens carry the same text.
    static const char *const sentences[] = {
        "Look around your own workplace as we go through three everyday hazards.",
        "Wipe up spills at once and keep walkways clear of boxes and cables.",
        "Route cables along walls or under covers, never across a walkway.",
        "Fire exits and the way to them must stay clear at all times.",
        "Bend your knees, keep the load close and do not twist while you lift.",
    };
    for (int i = 0; i < screens; ++i) {
        const int main = i / shape.perMain + 1;
        const int sub = i % shape.perMain;
        const QByteArray id = screenId(shape, main, sub);
        if (ids)
            ids->append(QString::fromLatin1(id));
        const char *sentence = sentences[i % 5];
        xml += "  <screen>\n    <screen_id>" + id + "</screen_id>\n";
        if (sub == 0) {
            xml += "    <Template>13</Template>\n    <Section>Part " + QByteArray::number(main)
                + "</Section>\n";
        }
        xml += "    <Title x=\"40\" y=\"70\" width=\"620\" height=\"50\">&lt;P&gt;&lt;FONT "
               "SIZE=\"22\" COLOR=\"#1F4E79\"&gt;&lt;B&gt;Screen "
            + id + "&lt;/B&gt;&lt;/FONT&gt;&lt;/P&gt;</Title>\n";
        xml += "    <Content x=\"40\" y=\"140\" width=\"420\" height=\"220\">&lt;P&gt;&lt;FONT "
               "SIZE=\"15\"&gt;"
            + QByteArray(sentence) + " Step " + QByteArray::number(sub + 1)
            + " of this topic.&lt;/FONT&gt;&lt;/P&gt;&lt;P&gt;&lt;FONT SIZE=\"15\"&gt;"
            + QByteArray(sentences[(i + 2) % 5])
            + " Use the &lt;B&gt;next&lt;/B&gt; button to move "
              "on.&lt;/FONT&gt;&lt;/P&gt;</Content>\n";
        if (i % 2 == 1) {
            xml += "    <Content_1 x=\"560\" y=\"420\" width=\"200\" height=\"44\" "
                   "hasBackground=\"true\" bgColor=\"#FFF2CC\">&lt;P ALIGN=\"CENTER\"&gt;"
                   "&lt;B&gt;Tip "
                + QByteArray::number(i) + "&lt;/B&gt;&lt;/P&gt;</Content_1>\n";
        }
        xml += "    <Image x=\"520\" y=\"140\" width=\"400\" height=\"250\">" + pictureOf(i)
            + "</Image>\n";
        if (sub == 0) {
            xml += "    <Narrator x=\"850\" y=\"430\" start=\"0\" stop=\"2.5\">" + narrationOf(main)
                + "</Narrator>\n    <Background>" + backgroundOf(main) + "</Background>\n";
        }
        xml += "  </screen>\n";
    }
    xml += "  <introduction><show_intro>false</show_intro></introduction>\n"
           "  <video><server>none</server></video>\n"
           "  <settings><preloader>0</preloader><title_color>0x1F4E79</title_color></settings>\n"
           "  <scorm><course_name>Generated</course_name><screen_scorm_finish>"
        + screenId(shape, shape.mains, 0)
        + "</screen_scorm_finish></scorm>\n"
          "  <variables><score>0</score></variables>\n</screens>\n";
    return xml;
}

// Writes a small JPEG of its own colour, so that every file decodes to a different picture.
inline bool writePicture(const QString &path, QSize size, int seed)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((seed * 37) % 360, 120, 200));
    for (int y = 0; y < size.height(); y += 8)
        for (int x = (y / 8 + seed) % 16; x < size.width(); x += 16)
            picture.setPixel(x, y, 0xff202020);
    return picture.save(path, "JPG", 85);
}

// Writes the course folder: the definition, the menu's thumbnails and the files of the first
// `mediaScreens` screens (their pictures, and the backgrounds and narrations of their main
// screens). The narrations are copies of the sample course's voice files.
inline bool writeFolder(const QString &folder, const Options &options, int mediaScreens,
                        const QString &sampleCourse)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("xml")) || !dir.mkpath(QStringLiteral("images/thumbs"))
        || !dir.mkpath(QStringLiteral("narrator")))
        return false;
    QFile definition(dir.filePath(QStringLiteral("xml/information.xml")));
    const QByteArray xml = informationXml(options);
    if (!definition.open(QIODevice::WriteOnly) || definition.write(xml) != xml.size())
        return false;
    definition.close();
    const Shape shape = shapeOf(options);
    const QStringList voices = QDir(sampleCourse + QStringLiteral("/narrator"))
                                   .entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    for (int i = 0; i < std::min(mediaScreens, options.screens); ++i) {
        if (!writePicture(dir.filePath(QString::fromLatin1(pictureOf(i))), QSize(400, 250), i))
            return false;
        if (i % shape.perMain != 0)
            continue;
        const int main = i / shape.perMain + 1;
        if (!writePicture(dir.filePath(QString::fromLatin1(backgroundOf(main))), QSize(1070, 650),
                          main + 1000))
            return false;
        if (!voices.isEmpty()
            && !QFile::copy(sampleCourse + QStringLiteral("/narrator/")
                                + voices.at((main - 1) % voices.size()),
                            dir.filePath(QString::fromLatin1(narrationOf(main)))))
            return false;
    }
    const int items
        = options.menuItems < 0 ? shape.mains : std::min(options.menuItems, shape.mains);
    for (int m = 1; m <= items; ++m) {
        if (!writePicture(dir.filePath(QStringLiteral("images/thumbs/t%1.jpg").arg(m)),
                          QSize(120, 80), m + 2000)
            || !writePicture(dir.filePath(QStringLiteral("images/t%1.jpg").arg(m)), QSize(400, 250),
                             m + 3000))
            return false;
    }
    return true;
}

} // namespace benchcourse

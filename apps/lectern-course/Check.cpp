#include "Check.h"

#include "CourseFolder.h"
#include "QuizCheck.h"

#include "course/CourseDiagnostics.h"
#include "course/SourceText.h"
#include "course/XMLData.h"
#include "course/values.h"
#include "media/Evaluator.h"
#include "platform/TextLimits.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {

using course::values::text;

class Checker
{
public:
    Checker(const QString &folder, const course::SourceText &source, const course::XMLData &data)
        : _folder(folder)
        , _source(source)
        , _data(data)
    { }

    QList<Finding> run()
    {
        const qint64 invalid = _source.invalidUtf8Offset();
        if (invalid >= 0) {
            _findings.append({_source.position(invalid).line,
                              0,
                              QStringLiteral("the text is not valid UTF-8 here: save the file as "
                                             "UTF-8 or name its encoding in the XML declaration"),
                              {}});
        }
        if (const QString problem = course::noScreensProblem(_data); !problem.isEmpty())
            report(_data.document().document_element(), problem);
        checkScreens();
        checkMenu();
        checkIntro();
        // The course definition's findings first, then each other file's, in line order.
        std::stable_sort(_findings.begin(), _findings.end(),
                         [](const Finding &a, const Finding &b) {
                             if (a.file != b.file)
                                 return a.file.isEmpty() || (!b.file.isEmpty() && a.file < b.file);
                             return a.line < b.line;
                         });
        return _findings;
    }

private:
    int lineOf(pugi::xml_node node) const
    {
        const ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? 0 : _source.position(offset).line;
    }

    void report(pugi::xml_node at, const QString &message)
    {
        _findings.append({lineOf(at), 0, message, {}});
    }

    static bool leavesFolder(const QString &path)
    {
        if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
            return true;
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
        if (scheme.match(path).hasMatch())
            return true;
        const QString clean = QDir::cleanPath(path);
        return clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"));
    }

    // Reports a named file the player will not open; `file` follows the reason when it is not
    // part of `what`.
    void checkExists(pugi::xml_node at, const QString &what, const QString &relative,
                     const QString &file = {})
    {
        const QString suffix = file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(file);
        // A course path is a file name as it stands, as the player reads it: nothing is decoded.
        switch (coursefolder::fileKind(_folder, relative)) {
        case coursefolder::FileKind::Regular:
            return;
        case coursefolder::FileKind::Missing:
            report(at, what + QStringLiteral(" is missing") + suffix);
            return;
        case coursefolder::FileKind::NotRegular:
            report(at,
                   what + QStringLiteral(" is not a regular file") + suffix
                       + QStringLiteral(", so it is never loaded"));
            return;
        case coursefolder::FileKind::LinksOutside:
            report(at,
                   what + QStringLiteral(" links outside the course folder") + suffix
                       + QStringLiteral(", so it is never loaded"));
            return;
        }
    }

    // A file the course names, relative to the course folder; `named` is the path as written.
    void checkFile(pugi::xml_node at, const QString &what, const QString &named,
                   const QString &path)
    {
        if (path.isEmpty())
            return;
        if (leavesFolder(path)) {
            report(at,
                   QStringLiteral("%1 %2 lies outside the course folder, so it is never "
                                  "loaded")
                       .arg(what, named));
            return;
        }
        // Content movies are QML documents: "name.swf" loads "name.qml".
        if (path.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) {
            const QString movie = path.chopped(4) + QLatin1String(".qml");
            checkExists(at, QStringLiteral("content movie %1").arg(named), movie, movie);
            return;
        }
        checkExists(at, QStringLiteral("%1 %2").arg(what, path), path);
    }

    void checkFile(pugi::xml_node element, const QString &what)
    {
        const QString path = text(element);
        checkFile(element, what, path, path);
    }

    // Numbered children NAME1, NAME2, ...: the first missing number ends the series.
    // Returns the series; reports the numbered children after a gap.
    QList<pugi::xml_node> series(pugi::xml_node screen, const QString &prefix)
    {
        std::map<int, pugi::xml_node> numbered;
        for (pugi::xml_node child = screen.first_child(); child; child = child.next_sibling()) {
            const QString name = QString::fromUtf8(child.name());
            if (child.type() != pugi::node_element || !name.startsWith(prefix))
                continue;
            bool ok = false;
            const int n = QStringView(name).mid(prefix.size()).toInt(&ok);
            if (ok && n > 0 && name == prefix + QString::number(n) && !numbered.count(n))
                numbered.emplace(n, child);
        }
        QList<pugi::xml_node> present;
        int next = 1;
        for (; numbered.count(next); ++next)
            present.append(numbered.at(next));
        for (const auto &[n, element] : numbered) {
            if (n > next) {
                report(element,
                       QStringLiteral("%1%2 is never shown: the series stops at the "
                                      "missing %1%3")
                           .arg(prefix)
                           .arg(n)
                           .arg(next));
            }
        }
        return present;
    }

    void checkScreens()
    {
        const course::ScreensList &list = _data.screensList();
        QHash<QString, int> firstLine;
        for (int position = 0; position < list.length(); ++position) {
            const pugi::xml_node screen = list.getScreenNode(position);
            const pugi::xml_node idElement = screen.child("screen_id");
            const QString id = list.getScreenID(position);
            const pugi::xml_node at = idElement ? idElement : screen;
            if (!idElement)
                report(screen, QStringLiteral("the screen has no screen_id"));
            if (const auto seen = firstLine.constFind(id); seen != firstLine.constEnd()) {
                report(at,
                       QStringLiteral("screen ID \"%1\" is used again (first at line %2); "
                                      "lookups by ID find the first one")
                           .arg(id)
                           .arg(*seen));
            } else {
                firstLine.insert(id, lineOf(at));
            }
            const bool main = course::ScreensList::isMainScreen(id);
            if (!main && list.getMainScreenIndex(position) < 0) {
                report(at,
                       QStringLiteral("sub-screen %1 comes before every main screen, so it "
                                      "belongs to none")
                           .arg(id));
            }
            if (main && coursefolder::templateNumber(screen) == coursefolder::QUIZ_TEMPLATE) {
                _findings.append(checkQuiz(_folder, screen, id,
                                           [this](pugi::xml_node node) { return lineOf(node); }));
            }
            if (main) {
                if (const pugi::xml_node number = screen.child("Template");
                    number && coursefolder::templateNumber(screen) == 0) {
                    report(number,
                           QStringLiteral("Template \"%1\" is outside 1-14: screen %2 "
                                          "shows as a plain screen")
                               .arg(text(number), id));
                }
                checkComponent(screen, id);
            }
            checkScreenFiles(screen);
            checkTextLengths(screen, id);
        }
    }

    // A gallery, book or sortable list screen shows its component, a movie the course maker
    // copies from the course kit into the course folder; without it only the title and text show.
    void checkComponent(pugi::xml_node screen, const QString &id)
    {
        const int number = coursefolder::templateNumber(screen);
        const QString component = coursefolder::componentFile(number);
        if (component.isEmpty())
            return;
        const pugi::xml_node at = screen.child("Template");
        switch (coursefolder::fileKind(_folder, component)) {
        case coursefolder::FileKind::Regular:
            return;
        case coursefolder::FileKind::Missing:
            report(at,
                   QStringLiteral("screen %1 (Template %2) needs the component %3, which the "
                                  "course folder lacks: copy it from the course kit, or the "
                                  "screen shows only its title and text")
                       .arg(id)
                       .arg(number)
                       .arg(component));
            return;
        default:
            checkExists(at, QStringLiteral("component %1 of screen %2").arg(component, id),
                        component);
            return;
        }
    }

    // Texts past the length a text field lays out show only their beginning.
    void checkTextLengths(pugi::xml_node screen, const QString &id)
    {
        static const QRegularExpression shown(QStringLiteral("^(Title|Content|[Cc]ontent_\\d+)$"));
        for (pugi::xml_node child = screen.first_child(); child; child = child.next_sibling()) {
            const QString name = QString::fromUtf8(child.name());
            if (child.type() != pugi::node_element || !shown.match(name).hasMatch())
                continue;
            const qsizetype length = text(child).size();
            if (length > platform::TextLimits::MAX_LENGTH) {
                report(child,
                       QStringLiteral("%1 of screen %2 has %3 characters: the first %4 are shown")
                           .arg(name, id)
                           .arg(length)
                           .arg(platform::TextLimits::MAX_LENGTH));
            }
        }
    }

    void checkScreenFiles(pugi::xml_node screen)
    {
        const pugi::xml_node image = screen.child("Image");
        const pugi::xml_node flash = screen.child("Flash");
        checkFile(image, QStringLiteral("picture"));
        checkFile(flash, QStringLiteral("picture"));
        if (!image && !flash)
            checkFile(screen.child("img"), QStringLiteral("picture"));
        const QList<pugi::xml_node> numbered = series(screen, QStringLiteral("Image_"));
        for (const pugi::xml_node &picture : numbered)
            checkFile(picture, QStringLiteral("picture"));
        for (const pugi::xml_node &picture : {image, flash, screen.child("img")})
            checkClickScript(picture);
        for (const pugi::xml_node &picture : numbered)
            checkClickScript(picture);
        series(screen, QStringLiteral("Content_"));

        const pugi::xml_node video = screen.child("Video");
        checkFile(video ? video : screen.child("video"), QStringLiteral("video"));

        if (const pugi::xml_node narrator = screen.child("Narrator"))
            checkFile(narrator, QStringLiteral("narrator file"));
        else
            checkFile(course::values::findDescendant(screen, "narrator_flv"),
                      QStringLiteral("narrator file"));

        if (const pugi::xml_node background = screen.child("Background")) {
            const QString path = text(background);
            if (path.contains(QLatin1String(".swf")))
                report(background,
                       QStringLiteral("background %1 is a content movie, which is "
                                      "never shown as a background")
                           .arg(path));
            else
                checkFile(background, QStringLiteral("background"));
        } else {
            checkFile(screen.child("photos"), QStringLiteral("background"));
        }
    }

    // A click script that does not compile would do nothing when the learner clicks: compiled
    // here as the player compiles it, annotations stripped, without running it.
    void checkClickScript(pugi::xml_node picture)
    {
        const QString script = QString::fromUtf8(picture.attribute("onClick").value());
        if (script.trimmed().isEmpty())
            return;
        const platform::ScriptEngine::Result result = media::Evaluator::check(script);
        if (result.ok())
            return;
        const QString where = result.line > 0
            ? QStringLiteral(" (line %1 of the script)").arg(result.line)
            : QString();
        report(picture,
               QStringLiteral("the click script of %1 does not compile%2: %3")
                   .arg(QString::fromUtf8(picture.name()), where, result.message));
    }

    void checkMenu()
    {
        const course::ScreensList &list = _data.screensList();
        for (const pugi::xml_node &item : _data.menu().getItemsList()) {
            const QString url = QString::fromUtf8(item.attribute("item_url").value());
            const QString label = QString::fromUtf8(item.attribute("item_label").value());
            if (list.getScreenIndexByID(url) < 0) {
                report(item,
                       QStringLiteral("menu item \"%1\" opens screen \"%2\", which the "
                                      "course does not have")
                           .arg(label, url));
            }
            const QString thumbnail = QString::fromUtf8(item.attribute("thumbnail").value());
            if (thumbnail.isEmpty()) {
                report(item, QStringLiteral("menu item \"%1\" names no thumbnail").arg(label));
            } else {
                checkFile(item, QStringLiteral("thumbnail"), thumbnail,
                          QStringLiteral("images/thumbs/") + thumbnail);
            }
            // Menu pictures live in "images"; a leading "images/" is that folder already.
            const QString pic = coursefolder::menuPicture(item);
            const QString file = pic.startsWith(QLatin1String("images/")) ? pic.mid(7) : pic;
            checkFile(item, QStringLiteral("menu picture"), pic, QStringLiteral("images/") + file);
        }
    }

    void checkIntro()
    {
        const course::IntroXMLData &intro = _data.intro();
        if (intro.showIntro()) {
            const pugi::xml_node flag
                = course::values::findDescendant(intro.rawXML(), "show_intro");
            checkFile(flag, QStringLiteral("intro movie"), QStringLiteral("intro.swf"),
                      QStringLiteral("intro.swf"));
        }
        for (const char *key : {"loading_image1", "loading_image2"})
            checkFile(intro.rawXML().child(key), QStringLiteral("loading picture"));
    }

    QString _folder;
    const course::SourceText &_source;
    const course::XMLData &_data;
    QList<Finding> _findings;
};

} // namespace

QList<Finding> checkCourse(const QString &folder, const QByteArray &definition)
{
    const course::ParseResult parsed = course::XMLData::parse(definition);
    if (!parsed.isOk()) {
        const course::ParseError &error = parsed.error();
        return {{error.line, error.column, error.message, {}}};
    }
    const course::SourceText source = course::SourceText::decode(definition);
    return Checker(folder, source, parsed.xmlData()).run();
}

#pragma once

#include "menu/Picture.h"

#include <QObject>

namespace menu {

// Reads the menu data document: the folders of the pictures, the gallery settings and the
// picture list. The root element's name does not matter; its children "options", "room" and
// "pictures" are read by name, in document order. Announces xmlParsed when done, also for a
// document that cannot be read (then with the defaults and no pictures, and a log line).
class XMLLoader : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString imagesFolder = QStringLiteral("images");
        QString thumbsFolder = QStringLiteral("images/thumbs");
        int viewportMaxWidth = 800;
        int viewportMaxHeight = 600;
        bool sfx = true;
    };
    // The gallery room's measures; carried for the course's data, not used by the menu.
    struct RoomSize
    {
        int width = 260;
        int depth = 260;
        int height = 80;
        int floorTexU = 2;
        int floorTexV = 2;
        int wallTexU = 3;
        int wallTexV = 1;
    };

    // Pictures beyond this many are left out, with a log line: every thumbnail costs both views
    // a button and its picture, and ten thousand of them would hold the room for seconds and
    // take gigabytes.
    static constexpr int MAX_PICTURES = 1000;

    explicit XMLLoader(QObject *parent = nullptr);

    void parse(const QByteArray &document);

    const Options &options() const { return _options; }
    const RoomSize &room() const { return _room; }
    const PictureList &pictures() const { return _pictures; }

Q_SIGNALS:
    void xmlParsed();

private:
    Options _options;
    RoomSize _room;
    PictureList _pictures;
};

} // namespace menu

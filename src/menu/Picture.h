#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace menu {

// One picture of the menu data; its position in the list is its menu index.
struct Picture
{
    QString file;
    std::optional<QString> thumb; // thumbnail file name, in the thumbnails folder
    QString label; // text over the thumbnail
    QString category; // "NULL" when the course has no categories
    std::optional<QString> screenId;
    std::optional<QString> zoom;
    std::optional<QString> rotate;
    QString caption;

    // The category name that means "no categories".
    static inline const QString NO_CATEGORY = QStringLiteral("NULL");
};

using PictureList = QList<Picture>;

} // namespace menu

#include "templates/movies.h"

#include "course/values.h"
#include "platform/MovieButton.h"
#include "platform/MovieClip.h"

namespace templates::movies {

bool namesMovie(const QString &path)
{
    return path.contains(QLatin1String(".swf"))
        || path.endsWith(QLatin1String(".qml"), Qt::CaseInsensitive);
}

QString firstPresentText(pugi::xml_node screen, const std::array<const char *, 3> &names)
{
    for (const char *name : names) {
        if (const pugi::xml_node element = screen.child(name))
            return course::values::text(element);
    }
    return {};
}

QStringList nestedButtons(const platform::MovieClip *movie)
{
    QStringList names;
    if (!movie)
        return names;
    const auto buttons = movie->findChildren<platform::MovieButton *>();
    for (const platform::MovieButton *button : buttons) {
        // Children of the root that are off their frames have no parent item for the moment.
        const QQuickItem *parent = button->parentItem();
        if (parent && parent != movie)
            names << (button->objectName().isEmpty() ? QStringLiteral("(unnamed)")
                                                     : button->objectName());
    }
    return names;
}

} // namespace templates::movies

#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The fonts the player brings along, and the family names courses use for them: Arial and its
// "Arial Bold" / "Arial Italic" faces are shown in Liberation Sans (same metrics), Verdana in
// DejaVu Sans (the family Verdana's metrics were drawn from).
class Fonts
{
public:
    Fonts() = delete;

    static constexpr auto SANS = "Liberation Sans";
    static constexpr auto VERDANA = "DejaVu Sans";

    struct Face
    {
        QString family;
        bool bold = false;
        bool italic = false;
    };

    // Registers the bundled font files and the family substitutions; safe to call again.
    static void install();
    // The family to use for a course's family name, with the weight and slant its name implies.
    static Face resolve(const QString &family);
    // A font for a course's family name at a size in scene points.
    static QFont font(const QString &family, qreal points, bool bold = false, bool italic = false);
};

} // namespace platform

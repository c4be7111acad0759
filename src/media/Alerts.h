#pragma once

#include <QString>

namespace media {

class Alert;

// The room's standard messages, shown in the one Alert dialog.
class Alerts
{
public:
    // Static only; the compiler's note on a construction attempt shows the line below.
    Alerts() = delete; // Cannot create an instance of class Alerts, it's a static utility class

    static inline const QString XML_LOAD_ERROR_TITLE
        = QStringLiteral("Error loading configuration file.");
    static inline const QString SCORM_LOAD_ERROR_TITLE
        = QStringLiteral("Failed connecting web server");
    static inline const QString SCORM_LOAD_ERROR_TEXT = QStringLiteral(
        "The course was opened with the latest data recorded on the app. It will sync the data "
        "when the course is completed using this app.");

    // The course definition could not be loaded; text is the loader's error, shown as written
    // (plain text, so a path or a parser message with "<" or "&" reads as it is).
    static Alert *XMLLoadError(const QString &text);
    // Tracking data could not be fetched from the server.
    static Alert *SCORMLoadError();
    // Tracking data has come since: the dialog closes if it still says it could not.
    static void withdrawSCORMLoadError();
};

} // namespace media

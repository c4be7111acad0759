#pragma once

#include <QString>

#include <optional>

namespace roomhost {

// One line of a drive script, parsed.
struct DriveCommand
{
    enum class Kind {
        Wait,
        Click,
        Press,
        Hover,
        Out,
        Key,
        Menu,
        Pinch,
        Type,
        Pause,
        Resume,
        State,
        Screenshot,
        Quit
    };
    enum class KeyPhase { DownAndUp, Down, Up };

    Kind kind = Kind::State;
    qint64 milliseconds = 0; // wait
    QString path; // click, press, hover, out, type: objectNames joined by "/"
    QString text; // type: the text; resume: the API URL; screenshot: the file
    int index = -1; // menu
    double factor = 1; // pinch: how far the fingers spread (below 1: how close they come)
    QString key; // key: the key's name, lower case
    bool shift = false, ctrl = false, alt = false;
    KeyPhase keyPhase = KeyPhase::DownAndUp;

    // Parses a line; an empty or comment line ("#...") gives no command and no error.
    static std::optional<DriveCommand> parse(const QString &line, QString *error);
};

} // namespace roomhost

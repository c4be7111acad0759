#pragma once

#include "course/XMLData.h"

#include <QByteArray>
#include <QString>

// Course-folder conventions the tool shares between its commands.
namespace coursefolder {

inline const QString DEFINITION = QStringLiteral("xml/information.xml");
// The Template number of the quiz screen.
inline constexpr int QUIZ_TEMPLATE = 1;

enum class ReadStatus { Read, Unreadable, TooLarge };

// A file the course names, as the player will find it: the player opens only regular files
// that stay inside the course folder where their links lead too.
enum class FileKind { Regular, Missing, NotRegular, LinksOutside };
FileKind fileKind(const QString &folder, const QString &relative);

// Reads DIR/xml/information.xml; otherwise gives why it could not.
ReadStatus readDefinition(const QString &folder, QByteArray &bytes, QString &reason);

// The Template number a main screen is shown with: 1 to 14, else 0 (the plain screen).
int templateNumber(pugi::xml_node screen);

// The component a Template number's screen loads from the course folder ("Book.qml" for the
// book), or "" for the templates that need none.
QString componentFile(int templateNumber);

// The menu picture of an item: `pic`, or "2.jpg" when it is absent or empty.
QString menuPicture(pugi::xml_node item);

} // namespace coursefolder

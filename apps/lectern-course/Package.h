#pragma once

#include <QByteArray>
#include <QString>

namespace course {
class XMLData;
}

// A SCORM 1.2 package of a course folder: imsmanifest.xml (one SCO, the launcher page), the
// launcher page with its script, and the course folder under course/. The title is the course's
// `course_name`; a course with a quiz gets the quiz's pass mark as its mastery score.
namespace package {

// The manifest for a course of that title, mastery score (-1 for none) and files.
QByteArray manifest(const QString &title, int masteryScore, const QStringList &files);
// The pass mark of the course's first quiz screen as the quiz reads it, -1 when it has none.
int masteryScoreOf(const course::XMLData &course);
// Writes the package of folder to outPath; false with *error set when it cannot.
bool write(const QString &folder, const QByteArray &definition, const QString &outPath,
           QString *error);

} // namespace package

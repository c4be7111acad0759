#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One thing in a course that will not work, at a line of the course definition.
struct Finding
{
    int line = 0;
    int column = 0; // only for documents that are not well-formed
    QString message;
    // The file, relative to the course folder, when it is not the course definition.
    QString file;
};

// `lectern-course check`: what in the course folder will not work, in line order.
QList<Finding> checkCourse(const QString &folder, const QByteArray &definition);

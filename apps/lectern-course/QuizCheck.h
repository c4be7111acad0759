#pragma once

#include "Check.h"

#include <QList>
#include <QString>

#include <functional>
#include <pugixml.hpp>

// What in a course's quiz screens will not work as its maker means it to: a quiz screen without
// settings, a quiz file that is missing or not XML, a choice question with no correct answer,
// a pass mark that free-text questions put out of reach.
// lineOf: the line of an element of the course definition.
QList<Finding> checkQuiz(const QString &folder, pugi::xml_node screen, const QString &screenId,
                         const std::function<int(pugi::xml_node)> &lineOf);

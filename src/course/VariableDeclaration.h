#pragma once

#include <QString>

namespace course {

// One course variable declared in the course definition: the element's name and its text,
// the default value as authored (read it with common::parseLeadingNumber).
struct VariableDeclaration
{
    QString name;
    QString text;
};

} // namespace course

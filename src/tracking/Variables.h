#pragma once

#include "common/signals/VariablesSignalSet.h"
#include "course/VariableDeclaration.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace tracking {

// The course's variables and their current values, one model for the room. Values are numbers
// (double); a variable that setAll() was given no value for is absent (an invalid QVariant).
//
// Call order at room start-up:
//   1. SCORM::initialize(apiUrl);
//   2. after reading the course definition: Variables::setDeclarations(its variables);
//   3. Variables::getInstance(), from then on.
// The model reads the values once the tracking back-end has loaded (at once when it already
// has, else on its "loaded" signal), so count() stays 0 until then.
class Variables
{
public:
    // The variables the course declares, in document order. Read when the model reads its values.
    static void setDeclarations(QList<course::VariableDeclaration> declarations);
    // The one model; created at the first call.
    static Variables &getInstance();
    // Drops the model and the declarations (tests; a room that is torn down).
    static void reset();

    // A copy of the values by name; the caller may change it freely.
    QVariantMap getAll() const;
    // Every known variable takes the object's member of its name (absent when there is none)
    // and is passed to tracking; other members are ignored. Announces "change".
    void setAll(const QVariantMap &object);
    // "name:value" pairs joined by ", ", in declaration order.
    QString toString() const;
    // How many variables were read from the course definition; 0 until they are read.
    uint count() const { return _count; }

    common::VariablesSignalSet &signalSet();

    ~Variables();
    Variables(const Variables &) = delete;
    Variables &operator=(const Variables &) = delete;

private:
    Variables();
    void read();

    QStringList _names; // declaration order, each name once
    QVariantMap _values;
    uint _count = 0;
    std::unique_ptr<common::VariablesSignalSet> _signals;
};

} // namespace tracking

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace lms {

// The launcher page's values as the room reads them: those the page sent when it connected,
// with every write the room made since applied on top, so that a read after a write answers
// what was written whether or not the page has confirmed it yet.
class PageValues
{
public:
    // Replaces everything with the page's values (element name to text).
    void reset(const QVariantMap &values) { _values = values; }
    // The element's value, invalid when the page has none.
    QVariant value(const QString &element) const { return _values.value(element); }
    const QVariantMap &all() const { return _values; }

    // Applies one command of the page's dispatcher, as the page maps it onto the LMS.
    void apply(const QString &command, const QVariant &argument);

    // The status word of a status command's letter ("p" is "passed"); empty for none.
    static QString statusOfLetter(const QString &letter);

private:
    QVariantMap _values;
};

} // namespace lms

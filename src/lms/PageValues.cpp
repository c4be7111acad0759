/*
 * Works out which SCORM element a command to the page changes and stores its new text among the
 * values. A command it does not know, a setter without an element name and a status letter outside
 * the table change nothing.
 */
#include "lms/PageValues.h"

#include "tracking/SCORMBase.h"
#include "tracking/SCORMJavascript.h"

namespace lms {

using tracking::SCORMBase;
using tracking::SCORMJavascript;

QString PageValues::statusOfLetter(const QString &letter)
{
    static const QVariantMap words = {
        {QStringLiteral("p"), QStringLiteral("passed")},
        {QStringLiteral("f"), QStringLiteral("failed")},
        {QStringLiteral("c"), QStringLiteral("completed")},
        {QStringLiteral("i"), QStringLiteral("incomplete")},
        {QStringLiteral("b"), QStringLiteral("browsed")},
        {QStringLiteral("n"), QStringLiteral("not attempted")},
    };
    return words.value(letter.left(1).toLower()).toString();
}

void PageValues::apply(const QString &command, const QVariant &argument)
{
    const QString text = argument.toString();
    if (command == SCORMJavascript::JS_SETTER) {
        // Only the first comma splits name from value, so "a,b,c" stores "b,c" under "a"; with the
        // comma at 0 the name would be empty.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma > 0)
            _values.insert(text.left(comma), text.mid(comma + 1));
    } else if (command == SCORMJavascript::JS_SET_LOCATION) {
        _values.insert(SCORMBase::LESSON_LOCATION, text);
    } else if (command == SCORMJavascript::JS_SET_STATUS) {
        const QString status = statusOfLetter(text);
        if (!status.isEmpty())
            _values.insert(SCORMBase::LESSON_STATUS, status);
    } else if (command == SCORMJavascript::JS_SCORE) {
        _values.insert(SCORMBase::SCORE, text);
    }
}

} // namespace lms

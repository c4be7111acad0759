#include "quiz/QuizReport.h"

#include "platform/TextField.h"
#include "quiz/QuizSettingsData.h"

namespace quiz {

using platform::TextField;

QuizReport::QuizReport(QQuickItem *parent)
    : View(parent)
{ }

void QuizReport::componentComplete()
{
    View::componentComplete();
    _retakeField = find<TextField>(QStringLiteral("retakeField"));
    _ratioField = find<TextField>(QStringLiteral("ratioField"));
    _issueField = find<TextField>(QStringLiteral("issueField"));
    _actionField = find<TextField>(QStringLiteral("actionField"));
    _yes = find<platform::View>(QStringLiteral("yes"));
    _no = find<platform::View>(QStringLiteral("no"));
    _retake = find<platform::View>(QStringLiteral("retake"));
    _printSert = find<platform::View>(QStringLiteral("printSert"));
    _passIcon = find<platform::View>(QStringLiteral("passIcon"));
    _retakeIcon = find<platform::View>(QStringLiteral("retakeIcon"));
    if (_no)
        _noX = _no->x();
    if (_yes)
        _yes->setVisible(false);
}

void QuizReport::showOutcome(bool passed)
{
    if (_passIcon)
        _passIcon->setVisible(passed);
    if (_retakeIcon)
        _retakeIcon->setVisible(!passed);
}

void QuizReport::setSettings(std::shared_ptr<const QuizSettingsData> settings)
{
    _settingsData = std::move(settings);
    if (!_settingsData)
        return;
    // Formats laid over the texts by an earlier result go with them.
    for (TextField *field :
         {_retakeField.data(), _ratioField.data(), _issueField.data(), _actionField.data()}) {
        if (field)
            field->setTextFormat({});
    }
    if (_retakeField)
        _retakeField->setHtmlText(_settingsData->retakeTest);
    if (_ratioField)
        _ratioField->setHtmlText(_settingsData->ratio);
    if (_issueField)
        _issueField->setHtmlText(_settingsData->issuesLevel1);
    if (_actionField)
        _actionField->setHtmlText(_settingsData->issuesLevel5);
    if (_no)
        _no->setX(_noX);
}

} // namespace quiz

#pragma once

#include "platform/TextField.h"
#include "platform/View.h"

#include <QPointer>

#include <memory>

namespace quiz {

class QuizSettingsData;

// The quiz's result: the ratio with its caption, the result text, the action text and the
// buttons to leave (`no`), to retake (`retake`, with its caption) and to print the certificate
// (`printSert`). `yes` is never offered.
class QuizReport : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit QuizReport(QQuickItem *parent = nullptr);

    // Resets the captions to the settings' texts.
    void setSettings(std::shared_ptr<const QuizSettingsData> settings);
    const std::shared_ptr<const QuizSettingsData> &settingsData() const { return _settingsData; }

    platform::TextField *retakeField() const { return _retakeField; }
    platform::TextField *ratioField() const { return _ratioField; }
    platform::TextField *issueField() const { return _issueField; }
    platform::TextField *actionField() const { return _actionField; }
    platform::View *yes() const { return _yes; }
    platform::View *no() const { return _no; }
    platform::View *retake() const { return _retake; }
    platform::View *printSert() const { return _printSert; }
    // The layout's optional marks of the outcome, `passIcon` and `retakeIcon`: one shows.
    void showOutcome(bool passed);
    platform::View *passIcon() const { return _passIcon; }
    platform::View *retakeIcon() const { return _retakeIcon; }
    // Where `no` stands in the layout, before a certificate moves it aside.
    qreal authoredNoX() const { return _noX; }

protected:
    void componentComplete() override;

private:
    std::shared_ptr<const QuizSettingsData> _settingsData;
    QPointer<platform::TextField> _retakeField;
    QPointer<platform::TextField> _ratioField;
    QPointer<platform::TextField> _issueField;
    QPointer<platform::TextField> _actionField;
    QPointer<platform::View> _yes;
    QPointer<platform::View> _no;
    QPointer<platform::View> _retake;
    QPointer<platform::View> _printSert;
    QPointer<platform::View> _passIcon;
    QPointer<platform::View> _retakeIcon;
    qreal _noX = 0;
};

} // namespace quiz

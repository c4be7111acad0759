#include "quiz/QuizCheckBox.h"

#include "common/utils/SystemInfo.h"
#include "platform/Layouts.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"
#include "quiz/Log.h"

namespace quiz {

using platform::MouseEvent;
using platform::TextField;

QuizCheckBox::QuizCheckBox(QQuickItem *parent)
    : MovieClip(parent)
{ }

QuizCheckBox *QuizCheckBox::create(QQuickItem *parent)
{
    const bool mobile = common::SystemInfo::isMobile();
    return platform::Layouts::create<QuizCheckBox>(QLatin1String(mobile ? MOBILE_LAYOUT : LAYOUT),
                                                   parent);
}

void QuizCheckBox::componentComplete()
{
    MovieClip::componentComplete();
    _authoredSize = size();
    gotoAndStop(1);
    _button = find<platform::MovieClip>(QStringLiteral("button"));
    _titleField = find<TextField>(QStringLiteral("titleField"));
    if (_button) {
        _button->stop();
        _button->setHandCursor(true);
    }
    if (_titleField) {
        _titleY = _titleField->y();
        _titleField->setAutoSize(TextField::Left);
        _titleField->setSelectable(false);
        _titleField->setIgnoresPointer(true);
    }
    connect(this, &MovieClip::currentFrameChanged, this, &QuizCheckBox::showTitle);
    listenToButton();
    addClickListener([this] { onChosen(); });
    fitToContent();
}

void QuizCheckBox::addClickListener(std::function<void()> handler)
{
    if (handler)
        _clickHandlers.append(std::move(handler));
}

void QuizCheckBox::listenToButton()
{
    if (!_button)
        return;
    // Touch screens choose on the press, so a slight slide of the finger still counts.
    const bool touch = common::SystemInfo::isMobile();
    _button->addEventListener(QLatin1String(touch ? MouseEvent::MOUSE_DOWN : MouseEvent::CLICK),
                              [this](platform::Event &) {
                                  // Every handler of the choice runs, the box's own first, even
                                  // though that one locks the box.
                                  if (_locked)
                                      return;
                                  const auto handlers = _clickHandlers;
                                  for (const auto &handler : handlers)
                                      handler();
                              });
}

void QuizCheckBox::onChosen()
{
    _selected = true;
    _locked = true;
    setIgnoresPointer(true);
    setChildrenIgnorePointer(true);
    showChosen();
    Q_EMIT selectedChanged();
}

void QuizCheckBox::lock()
{
    _locked = true;
    setIgnoresPointer(true);
    setChildrenIgnorePointer(true);
    if (_button)
        _button->setHandCursor(false);
}

int QuizCheckBox::labelFrame(int index) const
{
    const auto labels = frameLabels();
    return index < labels.size() ? labels.at(index).frame : 1;
}

int QuizCheckBox::correctFrame() const
{
    return labelFrame(1);
}

int QuizCheckBox::wrongFrame() const
{
    return labelFrame(2);
}

int QuizCheckBox::chosenFrame() const
{
    return labelFrame(3);
}

// The states are told in words too, for screen readers.
void QuizCheckBox::showCorrect()
{
    gotoAndStop(correctFrame());
    if (_button)
        _button->setAccessibleDescription(QStringLiteral("Correct answer"));
}

void QuizCheckBox::showWrong()
{
    gotoAndStop(wrongFrame());
    if (_button)
        _button->setAccessibleDescription(QStringLiteral("Wrong answer"));
}

void QuizCheckBox::showChosen()
{
    gotoAndStop(chosenFrame());
    if (_button)
        _button->setAccessibleDescription(QStringLiteral("Chosen"));
}

QString QuizCheckBox::stateName() const
{
    const int frame = currentFrame();
    if (frame > 1 && frame == correctFrame())
        return QStringLiteral("correct");
    if (frame > 1 && frame == wrongFrame())
        return QStringLiteral("wrong");
    if (frame > 1 && frame == chosenFrame())
        return QStringLiteral("chosen");
    return QStringLiteral("plain");
}

bool QuizCheckBox::titleIsBold() const
{
    return currentFrame() > 1 && currentFrame() != wrongFrame();
}

void QuizCheckBox::setTitle(const QString &html)
{
    _title = html;
    showTitle();
    Q_EMIT titleChanged();
}

void QuizCheckBox::setTextFormat(const platform::TextFormat &format)
{
    _format = format;
    showTitle();
}

void QuizCheckBox::showTitle()
{
    if (!_titleField)
        return;
    _titleField->setTextFormat(_format);
    _titleField->setHtmlText(titleIsBold() ? QStringLiteral("<b>%1</b>").arg(_title) : _title);
    if (_button)
        _button->setAccessibleName(_titleField->text());
    // One line stands centred on the button; more lines hang from the authored top.
    if (_button && _titleField->numLines() <= 1)
        _titleField->setY(_button->y() + (_button->height() - _titleField->height()) / 2);
    else
        _titleField->setY(_titleY);
    fitToContent();
}

void QuizCheckBox::fitToContent()
{
    QRectF bounds;
    for (QQuickItem *part : {static_cast<QQuickItem *>(_button.data()),
                             static_cast<QQuickItem *>(_titleField.data())}) {
        if (part)
            bounds |= QRectF(part->position(), part->size());
    }
    // The layout's own box is the least a row takes; a longer answer grows it, with a margin below.
    setSize(
        QSizeF(bounds.right(), std::max(bounds.bottom() + CONTENT_MARGIN, _authoredSize.height())));
}

} // namespace quiz

#include "room/SectionTitle.h"

#include "platform/TextField.h"
#include "platform/Tween.h"

namespace room {

using platform::Tween;

SectionTitle::SectionTitle(QQuickItem *parent)
    : View(parent)
{ }

void SectionTitle::componentComplete()
{
    View::componentComplete();
    _initX = x();
    setChildrenIgnorePointer(true);
    if (auto *field = titleField())
        _title = field->text();
    hide();
}

platform::TextField *SectionTitle::titleField() const
{
    return find<platform::TextField>(QStringLiteral("titleField"));
}

platform::View *SectionTitle::bg() const
{
    return child<View>(QStringLiteral("bg"));
}

void SectionTitle::setTitle(const QString &title)
{
    if (title == _title)
        return;
    _title = title;
    hide();
}

void SectionTitle::show(bool immediately)
{
    setVisible(true);
    Tween::to(this, immediately ? 0 : animationSpeed, {{QStringLiteral("x"), _initX}}, showEase);
}

void SectionTitle::hide()
{
    Tween::kill(this);
    setX(-width() - 1);
    hideComplete();
}

void SectionTitle::hideComplete()
{
    setVisible(false);
    if (auto *field = titleField())
        field->setHtmlText(_title);
    if (!_title.isEmpty())
        show();
}

} // namespace room

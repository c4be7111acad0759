#include "SampleCard.h"

#include "platform/Layouts.h"
#include "platform/MouseEvent.h"
#include "platform/MovieButton.h"
#include "platform/ShapeView.h"
#include "platform/TextField.h"

SampleCard::SampleCard(QQuickItem *parent)
    : View(parent)
{ }

SampleCard *SampleCard::create()
{
    return platform::Layouts::create<SampleCard>(QStringLiteral("sample/SampleCard"));
}

void SampleCard::componentComplete()
{
    View::componentComplete();
    _background = child<platform::RectangleShape>(QStringLiteral("bg"));
    _title = find<platform::TextField>(QStringLiteral("header/title"));
    _close = find<platform::MovieButton>(QStringLiteral("closeBtn"));
    if (_close) {
        _close->addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                                 [this](platform::Event &) { ++_closeClicks; });
    }
}

void SampleCard::setTitle(const QString &title)
{
    if (_title)
        _title->setHtmlText(title);
}

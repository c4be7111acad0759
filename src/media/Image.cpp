#include "media/Image.h"
#include "media/Evaluator.h"
#include "media/Log.h"
#include "media/SecureImageLoader.h"

#include "common/events/ScreenEvent.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/MouseEvent.h"
#include "platform/PaintedView.h"
#include "platform/TextField.h"
#include "tracking/Variables.h"

#include <QColor>

namespace media {

namespace {
const QString CLASS = QStringLiteral("Image");
} // namespace

Image::Image(SecureImageLoader *loader, QQuickItem *parent)
    : View(parent)
    , _loader(loader)
{
    setChildrenIgnorePointer(true);
    if (!loader)
        return;
    setObjectName(loader->imageName());
    setPosition(QPointF(loader->imageX(), loader->imageY()));
    setSize(loader->size());
    loader->setPosition(QPointF(0, 0));
    addChild(loader);
    if (isOnStage())
        becomeButton();
}

bool Image::isButton() const
{
    return _loader && _loader->imageIsButton();
}

QList<Image *> Image::imagesIn(const QQuickItem *holder)
{
    QList<Image *> images;
    if (!holder)
        return images;
    const auto children = holder->childItems();
    for (QQuickItem *child : children) {
        if (auto *image = qobject_cast<Image *>(child))
            images << image;
    }
    return images;
}

void Image::onAddedToStage()
{
    View::onAddedToStage();
    becomeButton();
}

void Image::becomeButton()
{
    if (_button || !isButton())
        return;
    _button = true;
    if (!_loader->imageText().isEmpty())
        addLabel();
    setHandCursor(true);
    addEventListener(QLatin1String(platform::MouseEvent::CLICK),
                     [this](platform::Event &) { clickHandler(); });
    // A button looks like one: lighter under the pointer, darker while pressed.
    using platform::MouseEvent;
    addEventListener(QLatin1String(MouseEvent::ROLL_OVER), [this](platform::Event &) {
        _over = true;
        showLook();
    });
    addEventListener(QLatin1String(MouseEvent::ROLL_OUT), [this](platform::Event &) {
        _over = false;
        _pressed = false;
        showLook();
    });
    addEventListener(QLatin1String(MouseEvent::MOUSE_DOWN), [this](platform::Event &) {
        _pressed = true;
        showLook();
    });
    addEventListener(QLatin1String(MouseEvent::MOUSE_UP), [this](platform::Event &) {
        _pressed = false;
        showLook();
    });
    // The keyboard reaches it too, by the name it shows or the screen it leads to.
    setTabIndex(TAB_INDEX);
    const QString text = _loader->imageText();
    const QString target = _loader->imageTargetId();
    setAccessibleName(!text.isEmpty()         ? text
                          : !target.isEmpty() ? QStringLiteral("Go to screen %1").arg(target)
                                              : QStringLiteral("Picture button"));
}

QString Image::look() const
{
    return _pressed ? QStringLiteral("pressed")
        : _over     ? QStringLiteral("over")
                    : QStringLiteral("up");
}

// The picture's own pixels take the tint, so a picture with a shape of its own (a round
// button) keeps its shape.
void Image::showLook()
{
    QList<platform::PaintedView *> pictures;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item == _label)
            return;
        if (auto *picture = qobject_cast<platform::PaintedView *>(item))
            pictures << picture;
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child);
    };
    collect(this);
    for (platform::PaintedView *picture : std::as_const(pictures)) {
        platform::ColorTint *tint = picture->tint();
        if (_pressed) {
            tint->color = QColor(0x0b1220);
            tint->amount = PRESSED_TINT;
        } else if (_over) {
            tint->color = QColor(Qt::white);
            tint->amount = OVER_TINT;
        } else {
            tint->amount = 0;
        }
        Q_EMIT tint->changed();
    }
}

void Image::addLabel()
{
    _label = platform::Layouts::create<platform::View>(QLatin1String(LABEL_LAYOUT));
    if (!_label)
        return;
    if (auto *txt = _label->child<platform::TextField>(QStringLiteral("txt"))) {
        txt->setColor(QColor::fromRgb(QRgb(0xff000000u | _loader->imageTextColor())));
        txt->setAutoSize(platform::TextField::Center);
        txt->setMultiline(false);
        txt->setWordWrap(false);
        txt->setText(_loader->imageText());
        // Centred on the label's origin; the centred sizing keeps it there.
        txt->setPosition(QPointF(-txt->width() / 2, 0));
        const qreal labelHeight = txt->y() + txt->height();
        _label->setHeight(labelHeight);
        _label->setPosition(QPointF(width() / 2, height() / 2 - labelHeight / 2));
    }
    addChild(_label);
}

void Image::clickHandler()
{
    if (!_loader)
        return;
    const QString targetId = _loader->imageTargetId();
    const QString script = _loader->imageOnClick();
    if (script.isEmpty()) {
        navigate(targetId);
        return;
    }
    Evaluator *evaluator = Evaluator::getInstance();
    // The picture listens while it lives; the evaluator stays registered either way.
    connect(evaluator, &Evaluator::completed, this, [this, evaluator] {
        disconnect(evaluator, nullptr, this, nullptr);
        scriptCompleted(evaluator);
    });
    connect(evaluator, &Evaluator::errorOccurred, this, [](const QString &text) {
        platform::logDebug(lcMedia(), CLASS, QStringLiteral("clickHandler"), text);
    });
    QVariantMap data = tracking::Variables::getInstance().getAll();
    data.insert(QStringLiteral("targetId"), targetId);
    evaluator->eval(script, data);
}

void Image::scriptCompleted(Evaluator *evaluator)
{
    const QVariantMap data = evaluator->data();
    tracking::Variables::getInstance().setAll(data);
    const QString targetId = data.value(QStringLiteral("targetId")).toString();
    if (!targetId.isEmpty())
        navigate(targetId);
}

void Image::navigate(const QString &id)
{
    common::ScreenEvent event(QLatin1String(common::ScreenEvent::NAVIGATE_TO), id, true);
    dispatchEvent(event);
}

} // namespace media

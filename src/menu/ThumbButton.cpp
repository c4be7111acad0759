#include "menu/ThumbButton.h"
#include "menu/Log.h"

#include "platform/Bitmap.h"
#include "platform/Caption.h"
#include "platform/ContentLoader.h"
#include "platform/Layouts.h"
#include "platform/Log.h"
#include "platform/ShapeView.h"

#include <cmath>

namespace menu {

ThumbButton::ThumbButton(QQuickItem *parent)
    : View(parent)
{ }

ThumbButton::~ThumbButton() = default;

ThumbButton *ThumbButton::create(int id, const QString &labelText, QQuickItem *parent)
{
    auto *button = platform::Layouts::create<ThumbButton>(QLatin1String(LAYOUT), parent);
    if (!button) {
        platform::logDebug(lcMenu(), QStringLiteral("ThumbButton"), QStringLiteral("create"),
                           QStringLiteral("the layout cannot be made"));
        button = new ThumbButton(parent);
        button->findParts();
    }
    button->setUp(id, labelText);
    return button;
}

void ThumbButton::componentComplete()
{
    View::componentComplete();
    findParts();
}

void ThumbButton::findParts()
{
    _label = child<platform::Caption>(QStringLiteral("label"));
    if (!_label) {
        _label = new platform::Caption(this);
        _label->setObjectName(QStringLiteral("label"));
        _label->setFontFamily(QStringLiteral("Arial"));
    }
    _label->setIgnoresPointer(true);
    connect(_label, &platform::Caption::textLayoutChanged, this, &ThumbButton::placeLabel);
}

void ThumbButton::setUp(int menuIndex, const QString &labelText)
{
    id = menuIndex;
    setObjectName(QStringLiteral("thumb%1").arg(menuIndex));
    _back = new platform::RectangleShape;
    _back->setObjectName(QStringLiteral("back"));
    _image = new platform::ContentLoader;
    _image->setObjectName(QStringLiteral("image"));
    if (_label)
        _label->setText(labelText);
    placeLabel();
}

void ThumbButton::showPicture(qreal height, qreal alpha)
{
    QQuickItem *content = _image->content();
    QSizeF natural;
    if (auto *bitmap = qobject_cast<platform::Bitmap *>(content))
        natural = QSizeF(bitmap->image().size());
    else if (content)
        natural = content->size();
    const qreal width
        = natural.height() > 0 ? std::floor(natural.width() * height / natural.height()) : 0;
    _pictureSize = QSizeF(width, height);
    if (qobject_cast<platform::Bitmap *>(content)) {
        content->setSize(_pictureSize);
        content->setSmooth(true);
    } else if (content && natural.height() > 0) {
        content->setTransformOrigin(QQuickItem::TopLeft);
        content->setScale(height / natural.height());
    }
    _image->setSize(_pictureSize);
    _image->setPosition(QPointF(-width / 2, -height / 2));
    setWidth(width);
    setHeight(height);
    setPictureAlpha(alpha);
    clearBack();
    addChild(_back);
    addChild(_image);
    // Adding puts each child on top once the label has been raised: raise it again.
    placeLabel();
}

void ThumbButton::clearBack()
{
    if (!_back)
        return;
    _back->setFillColor(Qt::transparent);
    _back->setLineWidth(0);
}

void ThumbButton::fillBack(const QColor &color, qreal border)
{
    if (!_back)
        return;
    _back->setPosition(
        QPointF(-_pictureSize.width() / 2 - border, -_pictureSize.height() / 2 - border));
    _back->setSize(_pictureSize + QSizeF(2 * border, 2 * border));
    _back->setLineWidth(0);
    _back->setFillColor(color);
}

void ThumbButton::outlineBack(const QColor &color, qreal lineWidth)
{
    if (!_back)
        return;
    _back->setPosition(QPointF(-_pictureSize.width() / 2, -_pictureSize.height() / 2));
    _back->setSize(_pictureSize);
    _back->setFillColor(Qt::transparent);
    _back->setLineColor(color);
    _back->setLineWidth(lineWidth);
}

void ThumbButton::setPictureAlpha(qreal alpha)
{
    if (_image)
        _image->setOpacity(alpha);
}

qreal ThumbButton::pictureAlpha() const
{
    return _image ? _image->opacity() : 1;
}

void ThumbButton::setMarks(bool visited, bool done)
{
    _visited = visited;
    _done = done;
    placeLabel();
}

void ThumbButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    View::itemChange(change, value);
    if (change == ItemChildAddedChange && value.item != _label)
        placeLabel();
}

void ThumbButton::placeLabel()
{
    if (!_label || _placing)
        return;
    _placing = true;
    // The marks stand in the picture's top right corner, under the label (which stays on top).
    const auto mark = [this](const char *name, bool shown) {
        if (auto *view = child<QQuickItem>(QString::fromLatin1(name))) {
            view->setVisible(shown);
            View::addOnTop(this, view);
            view->setPosition(QPointF(width() / 2 - view->width() - 4, -height() / 2 + 4));
        }
    };
    mark("visitedMark", _visited && !_done);
    mark("doneMark", _done);
    View::addOnTop(this, _label);
    if (_labelPlace == LabelPlace::Under) {
        _label->setWidth(std::max<qreal>(0, width()));
        _label->setPosition(QPointF(-_label->width() / 2, height() / 2 + LABEL_GAP));
    } else {
        _label->setWidth(std::max<qreal>(0, width() - 10));
        _label->setPosition(QPointF(-_label->width() / 2, -_label->height() / 2));
    }
    _placing = false;
}

void ThumbButton::setLabelPlace(LabelPlace place)
{
    _labelPlace = place;
    placeLabel();
}

} // namespace menu

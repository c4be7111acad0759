#include "room/ContentWrapper.h"

#include "course/values.h"
#include "platform/ShapeView.h"
#include "platform/StyleSheet.h"
#include "platform/TextField.h"

#include <QRegularExpression>

namespace room {

using platform::TextField;

ContentWrapper::ContentWrapper(QQuickItem *parent)
    : View(parent)
{
    connect(this, &QQuickItem::opacityChanged, this,
            [this] { dispatchEvent(platform::Event(QLatin1String(ALPHA_CHANGED))); });
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!isVisible())
            removeBackground();
    });
    connect(this, &QQuickItem::widthChanged, this, [this] {
        if (_field)
            _field->setWidth(width());
    });
    connect(this, &QQuickItem::heightChanged, this, [this] {
        if (_field)
            _field->setHeight(height());
    });
}

void ContentWrapper::componentComplete()
{
    View::componentComplete();
    auto *field = child<TextField>(QStringLiteral("contentField"));
    if (!field) {
        field = new TextField(this);
        field->setObjectName(QStringLiteral("contentField"));
    }
    adoptField(field);
}

void ContentWrapper::adoptField(TextField *field)
{
    _field = field;
    field->setPosition(QPointF(0, 0));
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAutoSize(TextField::Left);
    field->setStyleSheet(styleSheet());
    if (width() > 0)
        field->setWidth(width());
    const auto follow = [this] {
        if (_field)
            setSize(_field->size());
    };
    connect(field, &QQuickItem::widthChanged, this, follow);
    connect(field, &QQuickItem::heightChanged, this, follow);
    follow();
}

QString ContentWrapper::text() const
{
    return _field ? _field->text() : QString();
}

QString ContentWrapper::htmlText() const
{
    return _field ? _field->htmlText() : QString();
}

void ContentWrapper::setHtmlText(const QString &html)
{
    if (!_field)
        return;
    const QString mapped = mapStyles(html);
    if (mapped == _field->htmlText())
        return;
    _field->setStyleSheet(styleSheet());
    _field->setHtmlText(mapped);
}

QString ContentWrapper::mapStyles(const QString &html)
{
    static const QRegularExpression opening(QStringLiteral("<([bi])(?:\\s[^>]*)?>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closing(QStringLiteral("</([bi])\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.replace(opening, QStringLiteral("<SPAN class=\"\\1\">"));
    text.replace(closing, QStringLiteral("</SPAN>"));
    // The class names are the tags' letters in lower case, whatever case the course wrote.
    text.replace(QStringLiteral("<SPAN class=\"B\">"), QStringLiteral("<SPAN class=\"b\">"));
    text.replace(QStringLiteral("<SPAN class=\"I\">"), QStringLiteral("<SPAN class=\"i\">"));
    return text;
}

const platform::StyleSheet &ContentWrapper::styleSheet()
{
    static const platform::StyleSheet sheet = [] {
        platform::StyleSheet styles;
        styles.setStyle(QStringLiteral(".b"),
                        platform::StyleSheet::Style {
                            {QStringLiteral("font-family"), QStringLiteral("Arial Bold")}});
        styles.setStyle(QStringLiteral(".i"),
                        platform::StyleSheet::Style {
                            {QStringLiteral("font-family"), QStringLiteral("Arial Italic")}});
        return styles;
    }();
    return sheet;
}

QString ContentWrapper::stripMarkup(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^<]+?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    return text.remove(tag);
}

void ContentWrapper::addBackground(const QString &color, qreal alpha)
{
    removeBackground();
    if (color.isEmpty() || !_field || _field->htmlText().isEmpty())
        return;
    const QByteArray utf8 = color.toUtf8();
    const quint32 rgb
        = course::values::toHashColour(std::string_view(utf8.constData(), size_t(utf8.size())));
    auto *box = new platform::RectangleShape(this);
    box->setObjectName(QStringLiteral("background"));
    box->setPosition(QPointF(-PADDING, -PADDING));
    box->setSize(QSizeF(_field->width() + 2 * PADDING, _field->height() + 2 * PADDING));
    QColor fill = QColor::fromRgb(rgb & 0xFFFFFF);
    fill.setAlphaF(float(std::clamp<qreal>(alpha, 0, 1)));
    box->setFillColor(fill);
    platform::DropShadow *shadow = box->shadow();
    shadow->enabled = true;
    shadow->distance = 0;
    shadow->angle = 45;
    shadow->color = QColor(0x666666);
    shadow->alpha = 1;
    shadow->blurX = 4;
    shadow->blurY = 4;
    shadow->strength = 1;
    shadow->quality = 15;
    shadow->inner = false;
    shadow->knockout = false;
    shadow->hideObject = false;
    Q_EMIT shadow->changed();
    box->setIgnoresPointer(true);
    box->stackBefore(_field);
    _box = box;
}

void ContentWrapper::removeBackground()
{
    if (!_box)
        return;
    _box->setParentItem(nullptr);
    _box->deleteLater();
    _box = nullptr;
}

} // namespace room

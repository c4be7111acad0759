#include "platform/ViewPainter.h"

#include "platform/PaintedView.h"
#include "platform/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QImageReader>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextDocument>
#include <QUrl>

namespace platform {

namespace {

bool isTextEdit(const QQuickItem *item)
{
    return item->inherits("QQuickTextEdit");
}

// A Qt Quick Image: its source read again at the size it is drawn at, on the print's scale.
void paintImage(QQuickItem *item, QPainter &painter)
{
    QUrl source = item->property("source").toUrl();
    if (source.isEmpty() || item->width() <= 0 || item->height() <= 0)
        return;
    if (source.isRelative()) {
        if (const QQmlContext *context = qmlContext(item))
            source = context->resolvedUrl(source);
    }
    const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path()
                                                                 : source.toLocalFile();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // Four pixels a point: sharp on paper, and pictures in vector form come out as sharp.
    reader.setScaledSize((QSizeF(item->width(), item->height()) * 4).toSize());
    const QImage picture = reader.read();
    if (!picture.isNull())
        painter.drawImage(QRectF(0, 0, item->width(), item->height()), picture);
}

void paintText(TextField *field, QPainter &painter)
{
    QTextDocument *document = field->document();
    if (!document)
        return;
    const auto children = field->childItems();
    for (QQuickItem *child : children) {
        if (!isTextEdit(child) || !child->isVisible())
            continue;
        painter.save();
        painter.translate(child->position());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, field->color());
        context.clip = QRectF(0, 0, child->width(), child->height());
        painter.setClipRect(context.clip, Qt::IntersectClip);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

void paintItem(QQuickItem *item, QQuickItem *root, QPainter &painter, qreal opacity)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    opacity *= item->opacity();
    painter.save();
    if (item != root)
        painter.setTransform(item->itemTransform(item->parentItem(), nullptr), true);
    painter.setOpacity(opacity);
    if (item->clip())
        painter.setClipRect(QRectF(0, 0, item->width(), item->height()), Qt::IntersectClip);
    if (auto *view = qobject_cast<PaintedView *>(item))
        view->paintTo(painter);
    else if (item->inherits("QQuickImage"))
        paintImage(item, painter);
    auto *field = qobject_cast<TextField *>(item);
    if (field)
        paintText(field, painter);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (field && isTextEdit(child))
            continue;
        paintItem(child, root, painter, opacity);
    }
    painter.restore();
}

} // namespace

void ViewPainter::paint(QQuickItem *root, QPainter &painter)
{
    if (!root)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintItem(root, root, painter, painter.opacity());
}

} // namespace platform

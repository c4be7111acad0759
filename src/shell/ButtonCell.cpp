/*
 * Keeps a button's text and box in step with its grid cell. New list data passes through
 * labelText() to the label part and the accessible name, while the visual parent is treated as the
 * cell, whose size changes lead back to place(). Setters ignore an equal value, so dataChanged is
 * not emitted for nothing.
 */
#include "shell/ButtonCell.h"

#include "platform/TextField.h"

namespace shell {

ButtonCell::ButtonCell(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void ButtonCell::setRowData(const QVariantMap &data)
{
    if (data == _rowData)
        return;
    _rowData = data;
    update();
    Q_EMIT dataChanged();
}

void ButtonCell::setListData(const QVariantMap &data)
{
    if (data == _listData)
        return;
    _listData = data;
    update();
    Q_EMIT dataChanged();
}

void ButtonCell::setButtonPadding(qreal padding)
{
    if (qFuzzyCompare(padding, _padding))
        return;
    _padding = padding;
    place();
    Q_EMIT dataChanged();
}

QString ButtonCell::labelText() const
{
    return _listData.value(QStringLiteral("text")).toString();
}

QString ButtonCell::label() const
{
    // Reads back what the part shows, so it is empty when the layout has no such part, whatever
    // labelText() says.
    const platform::TextField *field = textPart("label");
    return field ? field->text() : QString();
}

// Refreshes the texts; it hides QQuickItem's update(), which asks for a repaint.
void ButtonCell::update()
{
    setPartText("label", labelText());
    const QString name = labelText();
    if (accessibleName() != name)
        setAccessibleName(name);
}

void ButtonCell::itemChange(ItemChange change, const ItemChangeData &value)
{
    ShellControl::itemChange(change, value);
    if (change != ItemParentHasChanged)
        return;
    // The former cell's connections go first, or its resizing would still move this button.
    for (const auto &connection : std::as_const(_cellConnections))
        disconnect(connection);
    _cellConnections.clear();
    _cell = value.item;
    if (_cell) {
        _cellConnections << connect(_cell, &QQuickItem::widthChanged, this, &ButtonCell::place)
                         << connect(_cell, &QQuickItem::heightChanged, this, &ButtonCell::place);
    }
    place();
}

void ButtonCell::place()
{
    // The cell's box, less the padding on every side.
    if (!_cell)
        return;
    // A 100 by 40 cell with padding 5 gives a 90 by 30 button at (5, 5); with padding 30 the
    // height stops at 0 instead of -20.
    setPosition(QPointF(_padding, _padding));
    setSize(QSizeF(std::max<qreal>(0, _cell->width() - 2 * _padding),
                   std::max<qreal>(0, _cell->height() - 2 * _padding)));
}

} // namespace shell

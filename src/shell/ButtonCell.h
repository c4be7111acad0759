#pragma once

#include "shell/ShellControl.h"

#include <QVariantMap>

namespace shell {

// A grid cell that is a push button. It holds its row's data and its own list data (row,
// column, text); its label (the part `label`) is the cell's text; it never shows as selected;
// it is inset in its cell by `buttonPadding` on every side; a click calls onClick(), which does
// nothing here.
class ButtonCell : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap rowData READ rowData WRITE setRowData NOTIFY dataChanged)
    Q_PROPERTY(QVariantMap listData READ listData WRITE setListData NOTIFY dataChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY dataChanged)
    Q_PROPERTY(qreal buttonPadding READ buttonPadding WRITE setButtonPadding NOTIFY dataChanged)
public:
    explicit ButtonCell(QQuickItem *parent = nullptr);

    const QVariantMap &rowData() const { return _rowData; }
    void setRowData(const QVariantMap &data);
    const QVariantMap &listData() const { return _listData; }
    void setListData(const QVariantMap &data);
    bool selected() const { return false; }
    // The grid's selection does not reach a button.
    void setSelected(bool) { }
    qreal buttonPadding() const { return _padding; }
    void setButtonPadding(qreal padding);

    // The label as shown.
    QString label() const;

Q_SIGNALS:
    void dataChanged();

protected:
    virtual QString labelText() const;
    virtual void onClick() { }
    void onTap() final { onClick(); }
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void update();

private:
    void place();

    QVariantMap _rowData;
    QVariantMap _listData;
    qreal _padding = 0;
    QPointer<QQuickItem> _cell;
    QList<QMetaObject::Connection> _cellConnections;
};

} // namespace shell

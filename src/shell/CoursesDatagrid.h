#pragma once

#include "shell/CoursesModel.h"
#include "shell/ShellControl.h"

#include <QPointer>

namespace shell {

// The course list: its grid (the authored TableView `table`, with the header `header` that
// scrolls sideways with it) over a CoursesModel. On appearing it shows the last list of the
// learner, follows the course list status and sets it to "loading", which requests the list
// unless a request is under way already; "loaded" renders the list anew. The note `empty`
// shows for a loaded list without courses.
class CoursesDatagrid : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model CONSTANT)
    Q_PROPERTY(QAbstractItemModel *headerModel READ headerModel CONSTANT)
    Q_PROPERTY(QVariantList columnWidths READ columnWidths NOTIFY columnWidthsChanged)
public:
    static constexpr qreal SR_WIDTH = 30;
    static constexpr qreal NAME_MIN_WIDTH = 160;
    // The least width of the other columns: their titles in two lines, a button with its label.
    static constexpr qreal COLUMN_MIN_WIDTH = 116;

    explicit CoursesDatagrid(QQuickItem *parent = nullptr);

    CoursesModel *model() { return &_model; }
    QAbstractItemModel *headerModel() { return &_header; }
    QVariantList columnWidths() const;
    // The column widths for a grid of this width: "Sr" fixed, "Course Name" a third of what is
    // left and at least NAME_MIN_WIDTH, the others sharing the rest, each at least
    // COLUMN_MIN_WIDTH (the grid scrolls sideways when they do not fit).
    static QList<qreal> columnWidthsFor(qreal width);

Q_SIGNALS:
    void columnWidthsChanged();

protected:
    void onShown() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void onCoursesStatus();
    void render();
    void relayout();

    CoursesModel _model;
    CoursesHeaderModel _header;
    QList<qreal> _widths;
};

// Shows exactly while the course list is loading.
class CoursesSpinner : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ShellControl::ShellControl;

protected:
    void onShown() override;
};

// Hidden when made; shown when the course list fails to load. A tap hides it and loads the
// list again.
class CoursesOfflineAlert : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CoursesOfflineAlert(QQuickItem *parent = nullptr);

protected:
    void onShown() override;
    void onTap() override;
};

} // namespace shell

/*
 * Shows the course list and its loading state through controls that share nothing but State's
 * course status. When the grid appears it sets the status to loading, and its own listener answers
 * that by requesting the courses. A loaded status renders the list, while the spinner and the
 * offline alert follow the same signal on their own. A tap on the alert sets loading again, which
 * sends the grid round the same path.
 */
#include "shell/CoursesDatagrid.h"
#include "shell/State.h"

namespace shell {

CoursesDatagrid::CoursesDatagrid(QQuickItem *parent)
    : ShellControl(parent)
    , _widths(columnWidthsFor(0))
{ }

QList<qreal> CoursesDatagrid::columnWidthsFor(qreal width)
{
    // At width 1000, 970 is left after "Sr": the name gets 323 and the four others 161 each, 997
    // in all, so the name ends at 326. At width 400 the minimums win, 160 and four times 116, and
    // the total of 654 exceeds the grid.
    const qreal rest = std::max<qreal>(0, width - SR_WIDTH);
    const qreal name = std::max(NAME_MIN_WIDTH, std::floor(rest / 3));
    const int others = CoursesModel::COLUMN_COUNT - 2;
    const qreal each = std::max(COLUMN_MIN_WIDTH, std::floor((rest - name) / others));
    QList<qreal> widths {SR_WIDTH, name};
    for (int column = 0; column < others; ++column)
        widths << each;
    // What rounding down left over goes to the name.
    const qreal total = SR_WIDTH + name + each * others;
    if (total < width)
        widths[CoursesModel::NAME] += width - total;
    return widths;
}

QVariantList CoursesDatagrid::columnWidths() const
{
    QVariantList widths;
    for (const qreal width : _widths)
        widths << width;
    return widths;
}

void CoursesDatagrid::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ShellControl::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void CoursesDatagrid::relayout()
{
    const QList<qreal> widths = columnWidthsFor(width());
    // Equal widths stop here, so a resize that changes nothing costs no signal and no new layout
    // of the table.
    if (widths == _widths)
        return;
    _widths = widths;
    Q_EMIT columnWidthsChanged();
    // A TableView keeps the column widths it has laid out until it is told to ask again.
    if (QQuickItem *table = find(QStringLiteral("table")))
        QMetaObject::invokeMethod(table, "forceLayout");
}

void CoursesDatagrid::onShown()
{
    relayout();
    // The last list stays in view until the new one comes.
    render();
    // The listener has to be in place before the status is set, because the change to loading is
    // what makes onCoursesStatus request the list.
    listen<>(state().signalSet().changeCoursesStatus(), [this] { onCoursesStatus(); });
    state().setCoursesStatus(State::COURSES_LOADING);
}

void CoursesDatagrid::onCoursesStatus()
{
    switch (state().coursesStatus()) {
    case State::COURSES_LOADING:
        state().requestCourses();
        break;
    case State::COURSES_LOADED:
        render();
        break;
    default:
        break;
    }
}

void CoursesDatagrid::render()
{
    _model.setCourses(state().courses());
    // An empty list counts as "no courses" only once it is loaded; while loading or after an error
    // the note stays hidden.
    setPartVisible("empty",
                   state().coursesStatus() == State::COURSES_LOADED && _model.rowCount() == 0);
}

void CoursesSpinner::onShown()
{
    const auto follow = [this] {
        setVisible(state().coursesStatus() == State::COURSES_LOADING);
    };
    follow();
    listen<>(state().signalSet().changeCoursesStatus(), follow);
}

CoursesOfflineAlert::CoursesOfflineAlert(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
    setVisible(false);
}

void CoursesOfflineAlert::onShown()
{
    listen<>(state().signalSet().changeCoursesStatus(), [this] {
        if (state().coursesStatus() == State::COURSES_ERROR)
            setVisible(true);
    });
}

void CoursesOfflineAlert::onTap()
{
    playClick();
    setVisible(false);
    // Only the status is set here; the request itself is made by the grid that listens to it.
    state().setCoursesStatus(State::COURSES_LOADING);
}

} // namespace shell

/*
 * Labels and runs the button in each row of the course list, working from the course id in the row
 * data.
 */
#include "shell/LaunchCell.h"
#include "shell/Addresses.h"
#include "shell/App.h"
#include "shell/State.h"

namespace shell {

LaunchCell::LaunchCell(QQuickItem *parent)
    : ButtonCell(parent)
{
    setButtonPadding(BUTTON_PADDING);
    // Cells get new row data over time, so visibility is decided again with each change.
    connect(this, &ButtonCell::dataChanged, this, [this] { setVisible(!courseId().isEmpty()); });
}

QString LaunchCell::courseId() const
{
    return rowData().value(QStringLiteral("Course Id")).toString();
}

void LaunchCell::onShown()
{
    update();
}

QString LaunchCell::labelText() const
{
    // The label can be asked for before the app's state exists, and state() must not be used then.
    if (!App::state)
        return {};
    return state().apps().contains(courseId()) ? ButtonCell::labelText()
                                               : QString::fromLatin1(WEB_ACCESS);
}

void LaunchCell::onClick()
{
    const QString id = courseId();
    if (id.isEmpty())
        return;
    playClick();
    // Having an app decides only the label; the click compares with this app's own course id, so
    // another course labelled "Launch" opens in the browser too.
    if (id == state().courseId())
        state().setView(QString::fromLatin1(State::ROOM_VIEW));
    else
        App::openUrl(QUrl(Addresses::webAccessUrl(state().projectUrl(), id)));
}

} // namespace shell

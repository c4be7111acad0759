#pragma once

#include "shell/ButtonCell.h"

namespace shell {

// The course list's button: "Launch" for a course that has an app (the cell's text), "Web
// Access" for any other. A click on this app's course opens the room; any other course opens
// in the browser on the hosting server's web player. A row without a course id has no button.
class LaunchCell : public ButtonCell
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto WEB_ACCESS = "Web Access";
    static constexpr qreal BUTTON_PADDING = 4;

    explicit LaunchCell(QQuickItem *parent = nullptr);

    QString courseId() const;

protected:
    QString labelText() const override;
    void onClick() override;
    void onShown() override;
};

} // namespace shell

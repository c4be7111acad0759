#pragma once

#include "course/ScreenInfo.h"
#include "room/Screen.h"

#include <QList>
#include <QPointer>

namespace templates {

// Template 13: paces the navigator through a main screen and its sub-screens, one step at a
// time, with a next button of its own where the room's forward button stands. Each step is a
// text step: the navigator presents that screen's title, body, extra boxes and pictures. After
// the last step the template's button goes and the room's forward button comes.
class ImagesNoFlash : public room::Screen
{
    Q_OBJECT
public:
    static constexpr double DURATION = 0.5;

    explicit ImagesNoFlash(QQuickItem *parent = nullptr);
    ~ImagesNoFlash() override;

    void setData(pugi::xml_node data, const QList<pugi::xml_node> &subData) override;
    void init() override;
    QVariantMap describe() const override;

    // Builds the step list and shows step 0.
    void fillData();
    // Presents the current step.
    void showInfoNext();
    // Advances one step.
    void next_clickHandler();

    const course::ScreenInfo &screenInfo() const { return _screenInfo; }
    const QList<course::ScreenInfo> &loaderData() const { return _loaderData; }
    int index() const { return _index; }
    // The layout's next button, and whether a press of it advances now.
    platform::View *next() const;
    bool isNextArmed() const { return _armed; }

protected:
    void componentComplete() override;

private:
    void placeNext();

    course::ScreenInfo _screenInfo;
    QList<course::ScreenInfo> _loaderData;
    int _index = -1;
    bool _armed = false;
};

} // namespace templates

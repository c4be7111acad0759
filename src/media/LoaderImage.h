#pragma once

#include "course/ScreenInfo.h"
#include "platform/View.h"

#include <QPointer>

namespace media {

class SecureLoader;

// The small view two of the step templates show a sub-screen's picture in. It loads the
// record's picture (`img`) at construction and raises IMAGE_LOAD once it is shown; the template
// places the view at the record's img_x, img_y. Without a picture it loads nothing; a picture
// that fails leaves the view empty.
class LoaderImage : public platform::View
{
    Q_OBJECT
public:
    static constexpr auto IMAGE_LOAD = "image_load";

    explicit LoaderImage(const course::ScreenInfo &screenInfo, QQuickItem *parent = nullptr);

    const course::ScreenInfo &screenInfo() const { return _screenInfo; }
    SecureLoader *loader() const { return _loader; }

    // Loads img (a course path: the loader puts the course path in front); with an empty img,
    // nothing.
    void load();

private:
    course::ScreenInfo _screenInfo;
    QPointer<SecureLoader> _loader;
};

} // namespace media

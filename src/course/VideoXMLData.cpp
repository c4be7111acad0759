#include "course/VideoXMLData.h"

#include "course/values.h"

namespace course {

QString VideoXMLData::getServer() const
{
    return values::text(descendant("server"));
}

QString VideoXMLData::getName() const
{
    return values::text(descendant("vid"));
}

double VideoXMLData::getWidth() const
{
    return values::toReal(values::textUtf8(descendant("video_width")));
}

double VideoXMLData::getHeight() const
{
    return values::toReal(values::textUtf8(descendant("video_height")));
}

QString VideoXMLData::getSlidesIn() const
{
    return values::text(descendant("video_slides_in"));
}

bool VideoXMLData::getFileVisible() const
{
    return values::toFlag(values::textUtf8(child("video_file_visible")));
}

} // namespace course

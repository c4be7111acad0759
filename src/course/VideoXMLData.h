#pragma once

#include "course/BaseXMLData.h"

namespace course {

// The `video` section. Its keys are found anywhere inside it, except `video_file_visible`,
// which counts only as a direct child.
class VideoXMLData : public BaseXMLData
{
public:
    using BaseXMLData::BaseXMLData;

    // Streaming source key (`server`) and stream name (`vid`).
    QString getServer() const;
    QString getName() const;
    // Size of a streamed narrator (`video_width`, `video_height`).
    double getWidth() const;
    double getHeight() const;
    // Text of `video_slides_in` ("true" slides screen videos in).
    QString getSlidesIn() const;
    // The narrator switch `video_file_visible`.
    bool getFileVisible() const;
};

} // namespace course

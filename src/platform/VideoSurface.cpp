#include "platform/VideoSurface.h"
#include "platform/MediaStream.h"

namespace platform {

VideoSurface::VideoSurface(QQuickItem *parent)
    : Bitmap(parent)
{ }

VideoSurface::~VideoSurface()
{
    if (_stream)
        _stream->attachSurface(nullptr);
}

void VideoSurface::attachStream(MediaStream *stream)
{
    if (_stream == stream)
        return;
    if (_stream)
        _stream->attachSurface(nullptr);
    _stream = stream;
    if (_stream)
        _stream->attachSurface(this);
}

void VideoSurface::clear()
{
    if (hasPicture())
        showFrame(QImage());
}

void VideoSurface::showFrame(const QImage &frame)
{
    // A surface given a size keeps it; one without takes the picture's.
    setImage(frame);
}

} // namespace platform

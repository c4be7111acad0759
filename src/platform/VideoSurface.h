#pragma once

#include "platform/Bitmap.h"
#include "platform/MediaStream.h"

#include <QPointer>

namespace platform {

// Where a stream's pictures are drawn, stretched to the surface's size. Attaching a stream
// replaces the one before; clearing drops the picture shown.
class VideoSurface : public Bitmap
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    void attachStream(MediaStream *stream);
    MediaStream *stream() const { return _stream; }
    void clear();
    bool hasPicture() const { return !image().isNull(); }

    // Called by the attached stream with each new picture.
    void showFrame(const QImage &frame);

private:
    QPointer<MediaStream> _stream;
};

} // namespace platform

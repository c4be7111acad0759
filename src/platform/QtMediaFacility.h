#pragma once

#include "platform/MediaFacility.h"
#include "platform/MediaPlayback.h"

namespace platform {

// The media facility over Qt Multimedia (GStreamer on Linux).
class QtMediaFacility : public MediaFacility
{
public:
    explicit QtMediaFacility(MediaPlayback::Timing timing);

    MediaConnection *createConnection(QObject *parent) override;
    Sound *createSound(QObject *parent) override;

    MediaPlayback::Timing timing() const { return _timing; }

private:
    MediaPlayback::Timing _timing;
};

} // namespace platform

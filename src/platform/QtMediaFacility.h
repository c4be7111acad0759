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
    // Starts Qt Multimedia's back-end on a thread of its own, once: the first player otherwise
    // loads it (GStreamer and its plug-ins, tens of milliseconds) on the display's thread.
    void prepare() override;

    // Called before a player is made: waits until a back-end being started is ready, so that
    // the two are never made at once.
    static void waitForBackEnd();

    MediaPlayback::Timing timing() const { return _timing; }

private:
    MediaPlayback::Timing _timing;
};

} // namespace platform

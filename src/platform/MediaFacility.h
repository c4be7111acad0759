#pragma once

#include <QString>

#include <memory>

class QObject;

namespace platform {

class MediaConnection;
class Sound;

// Makes the connections and sounds that the video player is written against. The process uses
// the Qt Multimedia one unless a test installs another.
class MediaFacility
{
public:
    virtual ~MediaFacility() = default;

    virtual MediaConnection *createConnection(QObject *parent) = 0;
    virtual Sound *createSound(QObject *parent) = 0;
    // Gets the media back-end ready ahead of the first player, away from the display's thread;
    // call once the first frame is drawn. Nothing for facilities without a back-end to start.
    virtual void prepare() { }

    static MediaFacility &instance();
    // Null puts the Qt Multimedia facility back.
    static void install(std::shared_ptr<MediaFacility> facility);

    // The streaming server that addresses without a host ("rtmp:/vod/") reach, as "host" or
    // "host:port". Unset, it is the course's own host, or this machine for a local course.
    static QString localServer();
    static void setLocalServer(const QString &hostAndPort);
};

} // namespace platform

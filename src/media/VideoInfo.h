#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace media {

// The metadata of a stream, under the keys of the stream format's "onMetaData" record.
class VideoInfo
{
public:
    // The keys, in field order (also the constructor's order).
    static const QStringList PROPERTIES_LIST;
    // The same keys with their defaults.
    static const QVariantMap PROPERTIES_LIB;

    explicit VideoInfo(int width = 0, int height = 0, double duration = 0, double framerate = 0,
                       bool canSeekToEnd = false, int videodatarate = 0, int videocodecid = 0);

    // The fields taken from the same-named keys of a record, converted to each field's type
    // (integers truncated, anything that is not a number 0); other keys are ignored.
    static VideoInfo extract(const QVariantMap &record);
    // The record of the seven keys ("export" is a reserved word here).
    static QVariantMap exportInfo(const VideoInfo &info);

    // "{ width: 640, height: 360, ... }"
    QString toString() const;

    int width = 0;
    int height = 0;
    double duration = 0; // seconds
    double framerate = 0;
    bool canSeekToEnd = false;
    int videodatarate = 0;
    int videocodecid = 0;
};

} // namespace media

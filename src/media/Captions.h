#pragma once

#include "media/WebVtt.h"
#include "platform/View.h"

#include <QPointer>

namespace platform {
class HttpLoader;
class TextField;
} // namespace platform

namespace media {

// The caption strip under the scene: the cue of a media file's captions at the moment it has
// reached, on a dark band that fits the text. The captions of a media file are the WebVTT file
// beside it (WebVtt::captionPath); a media file without one shows no strip. Built from its
// layout: the band `bg` and the text `txt`, whose authored bottom edge the band keeps.
class Captions : public platform::View
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr qreal PADDING = 8;

    explicit Captions(QQuickItem *parent = nullptr);

    // The media file whose captions to show (course-relative); its caption file is fetched once
    // each time the track changes. An empty path shows none.
    void setTrack(const QString &mediaPath);
    QString track() const { return _track; }
    // Whether the learner wants captions; off hides the strip and keeps the track.
    void setOn(bool on);
    bool isOn() const { return _on; }
    // Seconds into the track's media: the strip shows what is said then.
    void setPosition(double seconds);
    // The cues of the track (empty while none are loaded) and the text shown now ("" while the
    // strip is hidden).
    const QList<WebVtt::Cue> &cues() const { return _cues; }
    QString shownText() const;

protected:
    void componentComplete() override;

private:
    void onLoaded(const QByteArray &bytes);
    void show(const QString &text);

    QString _track;
    QString _captionFile;
    QList<WebVtt::Cue> _cues;
    QString _text;
    double _position = 0;
    bool _on = false;
    qreal _bottom = 0;
    platform::HttpLoader *_loader = nullptr;
    QPointer<platform::View> _bg;
    QPointer<platform::TextField> _field;
};

} // namespace media

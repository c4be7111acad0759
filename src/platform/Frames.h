#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {

// The frames on which a child of a MovieClip is present: `Frames.from: 20; Frames.to: 39`.
// `to` 0 means up to the last frame. Outside its range the child is taken out of the clip's
// children, so it is neither shown nor found by name.
class FramesAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int from READ from WRITE setFrom NOTIFY changed)
    Q_PROPERTY(int to READ to WRITE setTo NOTIFY changed)
public:
    explicit FramesAttached(QObject *parent = nullptr)
        : QObject(parent)
    { }

    int from() const { return _from; }
    void setFrom(int frame)
    {
        if (_from != frame) {
            _from = frame;
            Q_EMIT changed();
        }
    }
    int to() const { return _to; }
    void setTo(int frame)
    {
        if (_to != frame) {
            _to = frame;
            Q_EMIT changed();
        }
    }
    bool includes(int frame) const { return frame >= _from && (_to <= 0 || frame <= _to); }

Q_SIGNALS:
    void changed();

private:
    int _from = 1;
    int _to = 0;
};

class Frames : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Frames is an attached property")
    QML_ATTACHED(platform::FramesAttached)
public:
    static FramesAttached *qmlAttachedProperties(QObject *object)
    {
        return new FramesAttached(object);
    }
};

} // namespace platform

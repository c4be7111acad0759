#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace platform {

// Script of a frame: `FrameScript { frame: 39; onEntered: movie.stop() }` runs whenever the
// playhead enters frame 39 (or the frame of `label`, when set), after the frame's children are
// in place and before the clip's enterFrame.
class FrameScript : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int frame READ frame WRITE setFrame NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
public:
    explicit FrameScript(QObject *parent = nullptr)
        : QObject(parent)
    { }

    int frame() const { return _frame; }
    void setFrame(int frame)
    {
        if (_frame != frame) {
            _frame = frame;
            Q_EMIT changed();
        }
    }
    QString label() const { return _label; }
    void setLabel(const QString &label)
    {
        if (_label != label) {
            _label = label;
            Q_EMIT changed();
        }
    }

Q_SIGNALS:
    void entered();
    void changed();

private:
    int _frame = 0;
    QString _label;
};

} // namespace platform

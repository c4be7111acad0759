#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace platform {

// A named frame of a MovieClip: `labels: [ FrameLabel { name: "step0"; frame: 1 } ]`.
class FrameLabel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(int frame READ frame WRITE setFrame NOTIFY changed)
public:
    explicit FrameLabel(QObject *parent = nullptr)
        : QObject(parent)
    { }
    FrameLabel(const QString &name, int frame, QObject *parent = nullptr)
        : QObject(parent)
        , _name(name)
        , _frame(frame)
    { }

    QString name() const { return _name; }
    void setName(const QString &name)
    {
        if (_name != name) {
            _name = name;
            Q_EMIT changed();
        }
    }
    int frame() const { return _frame; }
    void setFrame(int frame)
    {
        if (_frame != frame) {
            _frame = frame;
            Q_EMIT changed();
        }
    }

Q_SIGNALS:
    void changed();

private:
    QString _name;
    int _frame = 1;
};

} // namespace platform

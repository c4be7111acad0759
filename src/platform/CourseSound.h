#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace platform {

class Sound;

// A sound file of the course that a content movie plays, as the block galleries play their
// open and close sounds: `CourseSound { id: click; source: "sounds/open.mp3" }`, then
// `click.play()`. The file is fetched from inside the course folder like every course file and
// played at the global sound volume; `enabled: false` keeps it silent. A missing, refused or
// broken file plays nothing and logs a line; the movie goes on.
class CourseSound : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int plays READ plays NOTIFY played)
public:
    explicit CourseSound(QObject *parent = nullptr);
    ~CourseSound() override;

    QString source() const { return _source; }
    void setSource(const QString &source);
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // How many times the sound was started (what a drive walk or a test reads).
    int plays() const { return _plays; }

    // Plays the sound from its start; a sound still playing starts over.
    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void sourceChanged();
    void enabledChanged();
    void played();

private:
    QString _source;
    bool _enabled = true;
    int _plays = 0;
    QPointer<Sound> _sound;
};

} // namespace platform

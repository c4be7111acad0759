#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace platform {

class HttpLoader;

// A settings file of the course that a content movie reads (a component's own "xml/data.xml"):
// `CourseSettings { id: settings; source: "xml/data.xml" }`, then `settings.number("tile_width",
// 160)`. The values are the texts of the root element's children, and of their children as
// "parent/child". The file is fetched from inside the course folder like every course file,
// at most MAX_SIZE bytes; a missing or broken file leaves every value at the default given,
// with a log line, and `ready` still turns true, so a movie waits for one signal either way.
class CourseSettings : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QVariantMap values READ values NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY readyChanged)
public:
    static constexpr qint64 MAX_SIZE = 1 << 20;

    explicit CourseSettings(QObject *parent = nullptr);
    ~CourseSettings() override;

    QString source() const { return _source; }
    void setSource(const QString &source);
    QVariantMap values() const { return _values; }
    bool isReady() const { return _ready; }
    QString errorString() const { return _error; }

    // The value as a number, or the default when it is absent or no number.
    Q_INVOKABLE double number(const QString &key, double defaultValue) const;
    Q_INVOKABLE QString text(const QString &key, const QString &defaultValue) const;

    // Reads the settings from a document's text (what the fetch hands over).
    void parse(const QByteArray &bytes);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void readyChanged();

private:
    void fetch();
    void finish(const QString &error);

    QString _source;
    QVariantMap _values;
    QString _error;
    bool _ready = false;
    bool _complete = false;
    quint64 _generation = 0;
    QPointer<HttpLoader> _http;
};

} // namespace platform

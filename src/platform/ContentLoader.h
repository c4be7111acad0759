#pragma once

#include "platform/View.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

class QQmlComponent;
class QQmlContext;

namespace platform {

class HttpLoader;
class MovieClip;

// A view that loads a course file and shows it: the file's bytes are fetched (from the local
// course folder or its web server), then a content movie (.qml, asked for as .swf too) is made
// from them with its own address as base, so its relative files resolve inside the course, or a
// picture is decoded. Announces progress and failure of the fetch, then `initialized` and
// `completed` for the content; a movie that is not valid QML, or whose root is not a MovieClip,
// fails with the QML error text. Removing the loader from the stage does not unload it; unload()
// stops the content at once and deletes it once control is back in the event loop.
class ContentLoader : public View
{
    Q_OBJECT
public:
    enum class Status { Empty, Fetching, Instantiating, Ready, Failed };
    Q_ENUM(Status)

    // The largest file a loader reads (a movie or a picture); a larger one fails unread.
    static constexpr qint64 MAX_FILE_SIZE = qint64(64) << 20;

    explicit ContentLoader(QQuickItem *parent = nullptr);
    ~ContentLoader() override;

    // Loads a course path (see CourseFiles::resolve); content already shown is unloaded first.
    void load(const QString &path);
    // Loads a resolved address inside the course folder.
    void loadUrl(const QUrl &url);
    // Stops the content (its timelines, nested clips, media) and removes it.
    void unload();

    Status status() const { return _status; }
    // The shown content: a MovieClip, a Bitmap, or null.
    QQuickItem *content() const { return _content; }
    MovieClip *movie() const;
    QUrl url() const { return _url; }
    // Last segment of the requested path (after the last "/"), as asked for.
    QString fileName() const { return _fileName; }
    QString errorString() const { return _error; }
    // Whether the last failure was the fetch's (the file could not be had or was refused), as
    // opposed to content that could not be made from the bytes.
    bool failedFetching() const { return _fetchFailed; }
    const QByteArray &bytes() const { return _bytes; }
    qint64 bytesLoaded() const { return _bytesLoaded; }
    qint64 bytesTotal() const { return _bytesTotal; }

    // The engine movies are made with; QmlEngines::course() unless set.
    void setEngine(QQmlEngine *engine) { _engine = engine; }

    // Gives up every shown movie made with the engine, as after a script that ran too long:
    // each is unloaded and its loader emits `failed` with the reason.
    static void abandonMovies(const QJSEngine *engine, const QString &reason);

Q_SIGNALS:
    void progress(qint64 bytesLoaded, qint64 bytesTotal);
    // The fetch failed, the path was refused, or the content could not be made; or, after
    // `completed`, the movie was given up because a script of it ran too long (ScriptWatchdog).
    void failed(const QString &message);
    // The content exists (a movie has run its first frame) but is not on the display yet.
    void initialized();
    // The content is shown by the loader.
    void completed();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void start(const QUrl &url);
    void fetched(const QByteArray &bytes);
    void instantiateMovie();
    void finishMovie(QQmlComponent *component);
    void instantiatePicture();
    void fail(const QString &message);
    void show(QQuickItem *content);

    Status _status = Status::Empty;
    QUrl _url;
    QString _fileName;
    QString _error;
    QByteArray _bytes;
    qint64 _bytesLoaded = 0;
    qint64 _bytesTotal = 0;
    QPointer<QQuickItem> _content;
    QQuickItem *_holder = nullptr; // where a movie sits, the end of its parent chain
    QPointer<QQmlEngine> _engine;
    HttpLoader *_http = nullptr;
    QQmlComponent *_component = nullptr;
    QQmlContext *_context = nullptr;
    quint64 _generation = 0;
    bool _fetchFailed = false;
};

} // namespace platform

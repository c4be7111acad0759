#include "platform/ContentLoader.h"
#include "platform/Bitmap.h"
#include "platform/CourseFiles.h"
#include "platform/CourseReach.h"
#include "platform/HttpLoader.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/QmlEngines.h"
#include "platform/ScriptWatchdog.h"
#include "platform/TextPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <optional>

namespace platform {

namespace {
// Every loader, for abandonMovies (all on the thread of the player's engines).
QList<ContentLoader *> &allLoaders()
{
    static QList<ContentLoader *> loaders;
    return loaders;
}

// Qt Quick makes all of a Repeater's or an Instantiator's items at once, in C++ code that the
// watchdog cannot stop: a movie whose models ask for more is refused before they are made.
constexpr qint64 MAX_MODEL_ITEMS = 10000;

qint64 modelSize(const QVariant &model)
{
    if (model.metaType() == QMetaType::fromType<QJSValue>()) {
        const QJSValue value = model.value<QJSValue>();
        return value.isArray() ? qint64(value.property(QStringLiteral("length")).toNumber())
                               : modelSize(value.toVariant());
    }
    if (model.canConvert<QVariantList>() && model.metaType().id() != QMetaType::QString)
        return model.value<QVariantList>().size();
    bool number = false;
    const double count = model.toDouble(&number);
    return number && count > 0 ? qint64(std::min(count, 1e18)) : 0;
}

// The first Repeater or Instantiator under root whose model is too large, described; every such
// model is emptied, so that completing the movie makes none of their items.
QString emptyOversizedModels(QObject *root)
{
    QString found;
    QList<QObject *> objects = root->findChildren<QObject *>();
    objects.prepend(root);
    for (QObject *object : std::as_const(objects)) {
        if (!object->inherits("QQuickRepeater") && !object->inherits("QQmlInstantiator"))
            continue;
        const qint64 size = modelSize(object->property("model"));
        if (size <= MAX_MODEL_ITEMS)
            continue;
        if (found.isEmpty())
            found = QStringLiteral("a %1 of %2 items (at most %3)")
                        .arg(object->inherits("QQuickRepeater") ? u"Repeater" : u"Instantiator")
                        .arg(size)
                        .arg(MAX_MODEL_ITEMS);
        object->setProperty("model", 0);
    }
    return found;
}

QString errorText(const QList<QQmlError> &errors)
{
    QStringList lines;
    for (const QQmlError &error : errors)
        lines << error.toString();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

ContentLoader::ContentLoader(QQuickItem *parent)
    : View(parent)
{
    allLoaders().append(this);
    _holder = new QQuickItem(this);
    CourseReach::markHolder(_holder);
    // A script of the shown movie ran too long: the movie is given up, as if it had not loaded.
    addEventListener(QLatin1String(MovieClip::SCRIPT_TIMEOUT), [this](Event &event) {
        event.stopPropagation();
        if (!_content || _status != Status::Ready)
            return;
        const QString reason = event.value(QStringLiteral("reason")).toString();
        unload();
        fail(QStringLiteral("%1: movie abandoned: %2").arg(_url.toString(), reason));
    });
}

ContentLoader::~ContentLoader()
{
    allLoaders().removeOne(this);
    unload();
}

void ContentLoader::abandonMovies(const QJSEngine *engine, const QString &reason)
{
    QList<QPointer<MovieClip>> movies;
    for (ContentLoader *loader : std::as_const(allLoaders())) {
        MovieClip *clip = loader->movie();
        if (clip && loader->_status == Status::Ready && qmlEngine(clip) == engine)
            movies.append(clip);
    }
    // Each abandon unloads its movie and runs the hosts' listeners, which may load others.
    for (const QPointer<MovieClip> &clip : std::as_const(movies)) {
        if (clip)
            clip->abandon(reason);
    }
}

void ContentLoader::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    View::geometryChange(newGeometry, oldGeometry);
    _holder->setSize(newGeometry.size());
}

MovieClip *ContentLoader::movie() const
{
    return qobject_cast<MovieClip *>(_content.data());
}

void ContentLoader::load(const QString &path)
{
    unload();
    _fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const auto url = CourseFiles::current().resolve(path);
    if (!url) {
        _status = Status::Fetching;
        const quint64 generation = _generation;
        // Failures are announced after load() returns, like every other outcome.
        QMetaObject::invokeMethod(
            this,
            [this, generation, path] {
                if (generation == _generation)
                    fail(QStringLiteral("Refused path outside the course folder: %1").arg(path));
            },
            Qt::QueuedConnection);
        return;
    }
    start(*url);
}

void ContentLoader::loadUrl(const QUrl &url)
{
    unload();
    _fileName = url.fileName();
    start(url);
}

void ContentLoader::start(const QUrl &url)
{
    _url = url;
    _status = Status::Fetching;
    const quint64 generation = _generation;
    if (url.isLocalFile()) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != _generation)
                    return;
                QFile file(_url.toLocalFile());
                // Only regular files: opening a FIFO or device may wait for ever.
                if (QFileInfo(file).exists() && !QFileInfo(file).isFile()) {
                    fail(QStringLiteral("Error #2035: URL Not Found. %1: not a regular file")
                             .arg(_url.toString()));
                    return;
                }
                if (QFileInfo(file).size() > MAX_FILE_SIZE) {
                    fail(QStringLiteral("%1: larger than %2 MB, not read")
                             .arg(_url.toString())
                             .arg(MAX_FILE_SIZE >> 20));
                    return;
                }
                if (!file.open(QIODevice::ReadOnly)) {
                    fail(QStringLiteral("Error #2035: URL Not Found. %1: %2")
                             .arg(_url.toString(), file.errorString()));
                    return;
                }
                // At most the cap, should the file have grown since. A read of the cap would
                // reserve all of it for every picture: the size it has, then what came since.
                const qint64 size = std::min(file.size(), MAX_FILE_SIZE);
                QByteArray bytes = file.read(size + 1);
                if (bytes.size() > size && bytes.size() <= MAX_FILE_SIZE)
                    bytes += file.read(MAX_FILE_SIZE + 1 - bytes.size());
                if (bytes.size() > MAX_FILE_SIZE) {
                    fail(QStringLiteral("%1: larger than %2 MB, not read")
                             .arg(_url.toString())
                             .arg(MAX_FILE_SIZE >> 20));
                    return;
                }
                _bytesLoaded = _bytesTotal = bytes.size();
                Q_EMIT progress(_bytesLoaded, _bytesTotal);
                if (generation == _generation)
                    fetched(bytes);
            },
            Qt::QueuedConnection);
        return;
    }
    _http = new HttpLoader(this);
    _http->setMaximumSize(MAX_FILE_SIZE);
    connect(_http, &HttpLoader::progress, this, [this](qint64 loaded, qint64 total) {
        _bytesLoaded = loaded;
        _bytesTotal = total;
        Q_EMIT progress(loaded, total);
    });
    connect(_http, &HttpLoader::completed, this, &ContentLoader::fetched);
    connect(_http, &HttpLoader::ioError, this, &ContentLoader::fail);
    connect(_http, &HttpLoader::securityError, this, &ContentLoader::fail);
    _http->load(url);
}

void ContentLoader::fetched(const QByteArray &bytes)
{
    _bytes = bytes;
    _status = Status::Instantiating;
    if (_url.path().endsWith(QLatin1String(".qml"), Qt::CaseInsensitive))
        instantiateMovie();
    else
        instantiatePicture();
}

void ContentLoader::instantiateMovie()
{
    QQmlEngine *engine = _engine ? _engine.data() : QmlEngines::course();
    // What the room has put on the scene since the last movie is out of this one's reach too.
    CourseReach::hideRoom(engine);
    TextPictures::watchWindows();
    _component = new QQmlComponent(engine, this);
    _component->setData(_bytes, _url);
    if (_component->isLoading()) {
        const quint64 generation = _generation;
        connect(_component, &QQmlComponent::statusChanged, this, [this, generation] {
            if (generation == _generation && _component && !_component->isLoading())
                finishMovie(_component);
        });
        return;
    }
    finishMovie(_component);
}

void ContentLoader::finishMovie(QQmlComponent *component)
{
    if (component->isError()) {
        fail(errorText(component->errors()));
        return;
    }
    _context = new QQmlContext(component->engine()->rootContext(), this);
    // The course engine's memory budget counts from here while the movie is shown.
    ScriptWatchdog::markMemory(component->engine());
    // The movie's bindings and Component.onCompleted handlers run while it is made.
    std::optional<ScriptWatchdog::Scope> scope;
    scope.emplace(component->engine());
    QObject *object = component->beginCreate(_context);
    if (!object) {
        fail(errorText(component->errors()));
        return;
    }
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    auto *clip = qobject_cast<MovieClip *>(object);
    if (!clip) {
        component->completeCreate();
        delete object;
        fail(QStringLiteral("%1: the root of a content movie must be a MovieClip")
                 .arg(_url.toString()));
        return;
    }
    if (const QString oversized = emptyOversizedModels(clip); !oversized.isEmpty()) {
        component->completeCreate();
        scope.reset();
        clip->unloadAndStop();
        clip->deleteLater();
        fail(QStringLiteral("%1: refused %2").arg(_url.toString(), oversized));
        return;
    }
    component->completeCreate();
    const bool interrupted = scope->interrupted();
    const QString reason = scope->reason();
    scope.reset();
    if (interrupted) {
        clip->unloadAndStop();
        clip->deleteLater();
        fail(QStringLiteral("%1: %2").arg(_url.toString(), reason));
        return;
    }
    if (component->isError()) {
        delete clip;
        fail(errorText(component->errors()));
        return;
    }
    _content = clip;
    Q_EMIT initialized();
    if (_content == clip)
        show(clip);
}

namespace {

// Pictures in use, by their address: loaders of the same file (a thumbnail in the strip and in
// the grid) show one decoded picture, compared byte for byte with what each read. Entries that
// nobody else holds any more go with the next picture kept.
class SharedPictures
{
public:
    QImage find(const QUrl &url, const QByteArray &bytes) const
    {
        const auto entry = _entries.constFind(url);
        return entry != _entries.cend() && entry->bytes == bytes ? entry->image : QImage();
    }

    void keep(const QUrl &url, const QByteArray &bytes, const QImage &image)
    {
        _entries.removeIf([](const auto &entry) { return entry.value().image.isDetached(); });
        _entries.insert(url, {bytes, image});
    }

private:
    struct Entry
    {
        QByteArray bytes;
        QImage image;
    };
    QHash<QUrl, Entry> _entries;
};

SharedPictures &sharedPictures()
{
    static SharedPictures pictures;
    return pictures;
}

} // namespace

void ContentLoader::instantiatePicture()
{
    QImage image = sharedPictures().find(_url, _bytes);
    if (image.isNull()) {
        if (!image.loadFromData(_bytes)) {
            fail(QStringLiteral("%1: not a picture this player can show").arg(_url.toString()));
            return;
        }
        sharedPictures().keep(_url, _bytes, image);
    }
    auto *bitmap = new Bitmap(image);
    _content = bitmap;
    Q_EMIT initialized();
    if (_content == bitmap)
        show(bitmap);
}

void ContentLoader::show(QQuickItem *content)
{
    // A movie's parent chain ends at its holder: the loader and the room are out of its reach.
    content->setParentItem(qobject_cast<MovieClip *>(content) ? _holder : this);
    _status = Status::Ready;
    Q_EMIT completed();
}

void ContentLoader::fail(const QString &message)
{
    _fetchFailed = _status == Status::Fetching;
    _status = Status::Failed;
    _error = message;
    logDebug(lcPlatform(), QStringLiteral("ContentLoader"), QStringLiteral("load"), message);
    Q_EMIT failed(message);
}

void ContentLoader::unload()
{
    ++_generation;
    if (_http) {
        _http->cancel();
        _http->deleteLater();
        _http = nullptr;
    }
    if (_content) {
        if (auto *clip = qobject_cast<MovieClip *>(_content.data()))
            clip->unloadAndStop();
        QQuickItem *content = _content;
        _content = nullptr;
        content->setParentItem(nullptr);
        // Later: the unload may come from a listener that the content's own script called.
        content->deleteLater();
    }
    if (_component) {
        _component->deleteLater();
        _component = nullptr;
    }
    if (_context) {
        _context->deleteLater();
        _context = nullptr;
    }
    _bytes.clear();
    _bytesLoaded = _bytesTotal = 0;
    _status = Status::Empty;
    _error.clear();
    _fetchFailed = false;
}

} // namespace platform

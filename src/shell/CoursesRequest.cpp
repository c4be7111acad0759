/*
 * Fetches the course list over HTTP and reports exactly one end per request, loaded or failed,
 * unless the request is cancelled. load starts a loader and a timer for the whole exchange;
 * whichever ends first calls finish, which clears both away through cancel before it emits. A body
 * counts only with a 2xx status and when parse finds a JSON array in it. The HTTP status is
 * remembered from its own signal, since the later signals that end the request do not carry it.
 */
#include "shell/CoursesRequest.h"
#include "shell/Log.h"

#include "platform/HttpLoader.h"
#include "platform/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace shell {

namespace {

void log(const QString &operation, const QString &detail)
{
    platform::logDebug(lcShell(), QStringLiteral("CoursesDatagrid"), operation, detail);
}

} // namespace

CoursesRequest::CoursesRequest(QObject *parent)
    : QObject(parent)
{ }

CoursesRequest::~CoursesRequest()
{
    cancel();
}

void CoursesRequest::load()
{
    cancel();
    // The function may be unset, and calling an empty std::function throws; an empty URL takes the
    // failure path below instead.
    const QUrl url = address ? address() : QUrl();
    if (!url.isValid() || url.host().isEmpty()) {
        // Nothing to ask: fail on the next turn, as a request would.
        log(QStringLiteral("load"), QStringLiteral("no project address to ask"));
        // The id is kept in _limit so that cancel can still withdraw this failure before it is
        // announced.
        _limit = platform::Clock::instance().singleShot(0, this, [this] {
            _limit = 0;
            Q_EMIT failed(QStringLiteral("no project address"));
        });
        return;
    }
    _httpStatus = 0;
    _sessionRefused = false;
    _loader = new platform::HttpLoader(this);
    _loader->setMaximumSize(MAX_ANSWER);
    platform::HttpLoader *loader = _loader;
    connect(loader, &platform::HttpLoader::httpStatus, this,
            [this](int status, const QUrl &) { _httpStatus = status; });
    connect(loader, &platform::HttpLoader::completed, this, [this](const QByteArray &body) {
        // A completed transfer is not yet a success: a 302 or a 500 can bring a whole body too.
        if (_httpStatus < 200 || _httpStatus > 299) {
            finish(false, {}, QStringLiteral("HTTP status %1").arg(_httpStatus));
            return;
        }
        QVariantList list;
        QString why;
        const bool ok = parse(body, &list, &why);
        finish(ok, list, why);
    });
    // Qt's error texts name the address, session and all: the loader has logged what may be.
    connect(loader, &platform::HttpLoader::ioError, this, [this](const QString &) {
        // A status of 0 means that none arrived before the error.
        finish(false, {},
               _httpStatus ? QStringLiteral("HTTP status %1").arg(_httpStatus)
                           : QStringLiteral("the request failed"));
    });
    connect(loader, &platform::HttpLoader::securityError, this,
            [this](const QString &) { finish(false, {}, QStringLiteral("refused as unsafe")); });
    _limit = platform::Clock::instance().singleShot(TIME_LIMIT, this, [this] {
        // The timer has already fired, so its id is cleared before finish reaches cancel, which
        // would otherwise cancel a spent timer.
        _limit = 0;
        finish(false, {}, QStringLiteral("no whole answer within %1 ms").arg(TIME_LIMIT));
    });
    platform::HttpLoader::Request request;
    request.url = url;
    // A redirect is an answer: the session id stays with this server.
    request.followRedirects = false;
    loader->load(request);
}

void CoursesRequest::cancel()
{
    if (_limit) {
        platform::Clock::instance().cancel(_limit);
        _limit = 0;
    }
    // _loader is emptied first, so isLoading is false at once. Disconnecting comes before
    // cancelling, so that nothing the loader still signals gets back here, and deletion is
    // deferred because finish may be running inside one of the loader's own signals.
    if (platform::HttpLoader *loader = std::exchange(_loader, nullptr)) {
        loader->disconnect(this);
        loader->cancel();
        loader->deleteLater();
    }
}

void CoursesRequest::finish(bool ok, const QVariantList &list, const QString &why)
{
    // Cleared before either signal goes out, so a slot may call load again straight away without
    // its new request being dropped.
    cancel();
    // Set before failed is emitted, so a listener can ask for it. 302, 401 and 403 count as
    // refused; 404, 500 or a 200 with an unreadable body do not.
    _sessionRefused = !ok
        && ((_httpStatus >= 300 && _httpStatus <= 399) || _httpStatus == 401 || _httpStatus == 403);
    if (ok) {
        Q_EMIT loaded(list);
        return;
    }
    log(QStringLiteral("onCoursesResponse"), why);
    Q_EMIT failed(why);
}

bool CoursesRequest::parse(const QByteArray &body, QVariantList *list, QString *why)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = QStringLiteral("the answer is not JSON (%1 at byte %2)")
                   .arg(error.errorString())
                   .arg(error.offset);
        return false;
    }
    // Valid JSON of another shape, such as an object, is a failure too, and the caller's list
    // stays untouched.
    if (!document.isArray()) {
        *why = QStringLiteral("the answer is a JSON %1, not a list of courses")
                   .arg(document.isObject() ? QStringLiteral("object") : QStringLiteral("value"));
        return false;
    }
    *list = document.array().toVariantList();
    return true;
}

} // namespace shell

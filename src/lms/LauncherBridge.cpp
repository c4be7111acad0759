/*
 * Serves one launcher page over a loopback WebSocket and passes the room's SCORM calls to it. A
 * new connection waits until hello, challenge and proof show that it holds the launch token or the
 * current resume key; then it becomes _page. Its values message opens the outbox, fills _values
 * and starts delivery. Reads are answered from _values at once, while writes go to the outbox,
 * then to the disk, then to the page, and stay in the outbox until confirmed. Course files share
 * the socket: requests wait in _files and their bytes come back as binary messages.
 */
#include "lms/LauncherBridge.h"
#include "lms/Log.h"

#include "platform/Log.h"
#include "tracking/SCORMJavascript.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include <algorithm>

namespace lms {

using tracking::SCORMJavascript;

namespace {

const QString CLASS_NAME = QStringLiteral("LauncherBridge");

QString randomKey()
{
    // 24 bytes give 32 base64url characters with no padding, a form that isNonce would accept too.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Compares two secrets in a time that does not depend on where they differ.
bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Two empty texts count as different. The loop below gathers the difference of every byte
    // without leaving early, so its time depends on the length alone.
    if (x.size() != y.size() || x.isEmpty())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        difference |= char(x[i] ^ y[i]);
    return difference == 0;
}

// A nonce as the page makes them (24 random bytes in base64url), within bounds either way.
bool isNonce(const QString &text)
{
    // 22 characters is what 16 bytes take in base64url without padding, so shorter nonces are
    // turned away; 24 bytes take 32.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{22,128}$"));
    return form.match(text).hasMatch();
}

QString jsonText(const QJsonObject &message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// A value the page sent, as the room reads it: texts, numbers and flags as they are.
QVariant pageValue(const QJsonValue &value)
{
    // Arrays, objects and undefined give an invalid QVariant, which onValues leaves out. A JSON
    // null gives a valid one, so its key is kept.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Null:
        return QVariant::fromValue(nullptr);
    default:
        return {};
    }
}

} // namespace

// A connection that has not proved itself yet, with its time limit and, once it said hello,
// the key it named and both nonces.
struct LauncherBridge::Waiting
{
    // The bridge is the socket's QObject parent, so erasing this entry does not delete the socket;
    // whoever erases it must also see to the socket.
    QWebSocket *socket = nullptr;
    platform::Clock::TimerId timer = 0;
    // Tells onMessage which message may come next: a hello while false, a proof once true.
    bool challenged = false;
    bool launchKey = false; // the token, not the key of the last connection
    // Copied when the hello came. The bridge's own key may change before the proof arrives, so
    // onProof compares them again.
    QString key;
    QString pageNonce;
    QString roomNonce;
};

// The proof is an HMAC-SHA256, keyed with the key, over role, port and both nonces joined by
// newlines; the page must build the same text byte for byte. The role sets apart the room's proof,
// the page's proof and the next resume key, which all come from the same nonces, and the port ties
// the result to this listener.
QString LauncherBridge::handshakeProof(const QString &key, const QString &role, quint16 port,
                                       const QString &pageNonce, const QString &roomNonce)
{
    const QString text
        = role + u'\n' + QString::number(port) + u'\n' + pageNonce + u'\n' + roomNonce;
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

LauncherBridge::LauncherBridge(const LaunchAddress &launch, QObject *parent)
    : QObject(parent)
    , _launch(launch)
{
    // With the learner known, writes go to an outbox from the first call. Otherwise they gather in
    // _early until a page names the learner.
    if (!_launch.learner.isEmpty())
        openOutbox(_launch.learner);
}

LauncherBridge::~LauncherBridge()
{
    auto &clock = platform::Clock::instance();
    clock.cancel(_waitTimer);
    clock.cancel(_keepTimer);
    clock.cancel(_fileWaitTimer);
    // The transfers are shared with their readers, who must learn that no more bytes will come.
    for (auto &[id, request] : _files)
        request.transfer->fail(QStringLiteral("the room closed"));
    for (const auto &waiting : _waiting) {
        clock.cancel(waiting->timer);
        // Detached first, so that the abort cannot call onDisconnected, which would erase from
        // _waiting while this loop walks it.
        waiting->socket->disconnect(this);
        waiting->socket->abort();
        waiting->socket->deleteLater();
    }
    if (_page) {
        _page->disconnect(this);
        _page->close();
        _page->deleteLater();
    }
    // _early still holds writes only when no outbox was ever opened, since openOutbox moves them
    // over and clears it.
    if (!_early.empty())
        note(QStringLiteral("close"),
             QStringLiteral("%1 writes are lost: no page said whose they are").arg(_early.size()));
}

bool LauncherBridge::listen(QString *error)
{
    _server = new QWebSocketServer(QStringLiteral("lectern-room"), QWebSocketServer::NonSecureMode,
                                   this);
    _server->setMaxPendingConnections(MAX_WAITING);
    const QHostAddress host(_launch.page.host());
    // The constructor takes the launch as it is given, so the loopback rule is enforced here,
    // before any port is opened.
    if (!host.isLoopback()) {
        *error = QStringLiteral("the page address is not on loopback");
        return false;
    }
    // The page tries the ports from the one it named: another program may hold that one.
    const int first = _launch.page.port();
    // The upper bound keeps the cast to quint16 from wrapping: starting at 65534, at most two
    // ports are tried.
    for (int port = first; port < first + PORT_TRIES && port <= 65535; ++port) {
        if (!_server->listen(host, quint16(port)))
            continue;
        connect(_server, &QWebSocketServer::newConnection, this, &LauncherBridge::onNewConnection);
        QUrl address = _launch.page;
        // The port really taken may be later than the one asked for. The log shows the real one,
        // and the handshake proofs use it too.
        address.setPort(_server->serverPort());
        note(QStringLiteral("listen"), address.toString());
        return true;
    }
    *error = QStringLiteral("cannot listen on %1 or the %2 ports after it: %3")
                 .arg(_launch.page.toString())
                 .arg(PORT_TRIES - 1)
                 .arg(_server->errorString());
    return false;
}

// Reads 0 before listen has succeeded.
quint16 LauncherBridge::port() const
{
    return _server && _server->isListening() ? _server->serverPort() : 0;
}

void LauncherBridge::onNewConnection()
{
    // Takes every pending connection, not just the one that was signalled.
    while (QWebSocket *socket = _server->nextPendingConnection()) {
        socket->setParent(this);
        // Both limits are needed: a message can be joined from many frames, so a limit on the
        // frame alone would leave the message unbounded.
        socket->setMaxAllowedIncomingFrameSize(quint64(MAX_MESSAGE));
        socket->setMaxAllowedIncomingMessageSize(quint64(MAX_MESSAGE));
        // Browsers set the Origin header themselves, so a page of another site cannot claim the
        // launch's origin. The texts must match exactly; no URL is normalised here.
        if (socket->origin() != _launch.origin) {
            refuse(socket, QStringLiteral("a connection from another origin"));
            continue;
        }
        if (_waiting.size() >= size_t(MAX_WAITING)) {
            refuse(socket, QStringLiteral("too many connections waiting"));
            continue;
        }
        auto waiting = std::make_unique<Waiting>();
        waiting->socket = socket;
        // One time limit covers both the hello and the proof. Being challenged does not extend it;
        // only a good proof, a refusal or a disconnect cancels it.
        waiting->timer = platform::Clock::instance().singleShot(HELLO_WAIT, this, [this, socket] {
            refuse(socket, QStringLiteral("a connection that did not prove itself in time"));
        });
        _waiting.push_back(std::move(waiting));
        // The handlers capture the raw socket pointer. That holds because refuse and
        // onDisconnected detach the socket from this object before they hand it to deleteLater.
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &text) { onMessage(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray &message) {
                    // Binary messages carry pieces of course files, so they are taken from the
                    // proven page only.
                    if (socket == _page)
                        onFileBytes(message);
                    else
                        refuse(socket, QStringLiteral("a binary message"));
                });
        connect(socket, &QWebSocket::disconnected, this,
                [this, socket] { onDisconnected(socket); });
    }
}

// Ends a connection, whether it is still waiting or already the page. A waiting one loses its
// Waiting entry here, so a caller that holds a reference to the entry must not touch it after this
// call.
void LauncherBridge::refuse(QWebSocket *socket, const QString &reason)
{
    note(QStringLiteral("refuse"), reason);
    for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
        if ((*it)->socket == socket) {
            platform::Clock::instance().cancel((*it)->timer);
            _waiting.erase(it);
            break;
        }
    }
    const bool wasPage = socket == _page;
    // Cleared before pageLost runs, so that everything it calls already sees that there is no
    // page.
    if (wasPage)
        _page = nullptr;
    // Detached before the close, so that onDisconnected does not handle the same socket a second
    // time.
    socket->disconnect(this);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
    socket->deleteLater();
    if (wasPage)
        pageLost();
}

// Expects _page to be null already. _pageSentValues may still be true here: it is read only
// together with _page, and onProof resets it for the next page.
void LauncherBridge::pageLost()
{
    filesLostPage();
    Q_EMIT pageGone();
    updateUnconfirmed();
}

// Handles sockets that close by themselves; those that refuse closes are detached beforehand and
// do not come here.
void LauncherBridge::onDisconnected(QWebSocket *socket)
{
    for (auto it = _waiting.begin(); it != _waiting.end(); ++it) {
        if ((*it)->socket == socket) {
            platform::Clock::instance().cancel((*it)->timer);
            _waiting.erase(it);
            break;
        }
    }
    socket->disconnect(this);
    socket->deleteLater();
    if (socket != _page)
        return;
    _page = nullptr;
    note(QStringLiteral("disconnected"), QStringLiteral("the page is gone"));
    pageLost();
}

// Null means that the connection's entry is already gone, and onMessage then drops the message.
LauncherBridge::Waiting *LauncherBridge::waitingFor(QWebSocket *socket) const
{
    for (const auto &waiting : _waiting) {
        if (waiting->socket == socket)
            return waiting.get();
    }
    return nullptr;
}

void LauncherBridge::onMessage(QWebSocket *socket, const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that is not JSON gives a null document and so an empty object and an empty type; the
    // isObject tests below sort it out.
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (socket != _page) {
        // A connection that has not proved itself says hello, then proves its key, or goes.
        Waiting *waiting = waitingFor(socket);
        if (!waiting)
            return;
        // Each step accepts one message type only. A second hello after the challenge is refused,
        // so a connection cannot ask for another nonce.
        if (!waiting->challenged) {
            if (!document.isObject() || type != u"hello")
                refuse(socket, QStringLiteral("a connection that did not say hello"));
            else
                onHello(*waiting, message);
        } else if (!document.isObject() || type != u"proof") {
            refuse(socket, QStringLiteral("a connection that did not prove its key"));
        } else {
            onProof(*waiting, message);
        }
        return;
    }
    // The proven page is not cut off for a malformed or unknown message; it is noted and dropped.
    if (!document.isObject() || type.isEmpty()) {
        note(QStringLiteral("message"), QStringLiteral("the page sent a message that is not one"));
        return;
    }
    if (type == u"values")
        onValues(message);
    else if (type == u"ack")
        onAck(message.value(QStringLiteral("seq")).toInteger());
    else if (type == u"refused")
        onRefused(message.value(QStringLiteral("seq")).toInteger(),
                  message.value(QStringLiteral("error")).toString().left(200));
    else if (type == u"file")
        onFileBegin(message);
    else if (type == u"fileEnd")
        onFileEnd(message);
    else if (type == u"fileError")
        onFileError(message);
    else
        note(QStringLiteral("message"), QStringLiteral("unknown message type ") + type.left(40));
}

void LauncherBridge::onHello(Waiting &waiting, const QJsonObject &message)
{
    const QString key = message.value(QStringLiteral("key")).toString();
    const QString nonce = message.value(QStringLiteral("nonce")).toString();
    if ((key != u"launch" && key != u"resume") || !isNonce(nonce)) {
        refuse(waiting.socket, QStringLiteral("a hello without a key's name and a nonce"));
        return;
    }
    waiting.launchKey = key == u"launch";
    // A token that has been used gives an empty key, and so does a resume key that was never set.
    // Both end in the refusal below.
    waiting.key = waiting.launchKey ? (_tokenUsed ? QString() : _launch.token) : _resumeKey;
    if (waiting.key.isEmpty()) {
        refuse(waiting.socket, QStringLiteral("a page with a used or unknown key"));
        return;
    }
    waiting.challenged = true;
    waiting.pageNonce = nonce;
    // A fresh nonce for each connection makes a proof from an earlier handshake useless in this
    // one.
    waiting.roomNonce = randomKey();
    // The room proves that it knows the key first, so the page can tell whom it is talking to
    // before it sends its own proof.
    const QString proof = handshakeProof(waiting.key, ROOM_ROLE, _server->serverPort(),
                                         waiting.pageNonce, waiting.roomNonce);
    waiting.socket->sendTextMessage(jsonText({{QStringLiteral("type"), QStringLiteral("challenge")},
                                              {QStringLiteral("nonce"), waiting.roomNonce},
                                              {QStringLiteral("proof"), proof}}));
}

void LauncherBridge::onProof(Waiting &waiting, const QJsonObject &message)
{
    // Copied out because both refuse and the erase below destroy the entry that `waiting` refers
    // to.
    QWebSocket *socket = waiting.socket;
    const quint16 port = _server->serverPort();
    const QString expected
        = handshakeProof(waiting.key, PAGE_ROLE, port, waiting.pageNonce, waiting.roomNonce);
    if (!sameSecret(message.value(QStringLiteral("proof")).toString(), expected)) {
        refuse(socket, QStringLiteral("a page that could not prove its key"));
        return;
    }
    // Another connection may have taken the key meanwhile.
    const bool current = waiting.launchKey ? !_tokenUsed : waiting.key == _resumeKey;
    if (!current) {
        refuse(socket, QStringLiteral("a page with a used or unknown key"));
        return;
    }
    // Comes before any key changes, so a refused second page neither spends the token nor replaces
    // the resume key of the connected one.
    if (_page) {
        refuse(socket, QStringLiteral("a second page while one is connected"));
        return;
    }
    const bool launchKey = waiting.launchKey;
    // The next resume key is derived from the current key and both nonces. It is not sent in the
    // welcome, so the page has to derive it in the same way.
    const QString next
        = handshakeProof(waiting.key, RESUME_ROLE, port, waiting.pageNonce, waiting.roomNonce);
    platform::Clock::instance().cancel(waiting.timer);
    std::erase_if(_waiting, [socket](const auto &entry) { return entry->socket == socket; });
    // From here on the launch token opens nothing more; a page that comes back must use the resume
    // key, which changes with every good proof.
    _tokenUsed = true;
    _resumeKey = next;
    _page = socket;
    // Nothing is sent to a new page until its values have arrived, even if the page before it had
    // sent them.
    _pageSentValues = false;
    _refused = false;
    note(QStringLiteral("hello"),
         launchKey ? QStringLiteral("the page is connected") : QStringLiteral("the page is back"));
    QJsonObject welcome {{QStringLiteral("type"), QStringLiteral("welcome")}};
    // The id lets the page say in `applied` which outbox its sequence number belongs to. It is
    // missing while no learner is known.
    if (_outbox)
        welcome.insert(QStringLiteral("outbox"), _outbox->id());
    socket->sendTextMessage(jsonText(welcome));
}

void LauncherBridge::onValues(const QJsonObject &message)
{
    const QString learner = message.value(QStringLiteral("learner")).toString();
    if (!_launch.learner.isEmpty() && learner != _launch.learner) {
        refuse(_page, QStringLiteral("the page is another learner's"));
        return;
    }
    // An empty learner will do only if the outbox is already open; otherwise nobody would own the
    // writes.
    if (learner.isEmpty() && !_outbox) {
        refuse(_page, QStringLiteral("the page named no learner"));
        return;
    }
    // From here on _outbox is not null, whichever call opened it.
    openOutbox(learner);
    QVariantMap values;
    const QJsonObject sent = message.value(QStringLiteral("values")).toObject();
    for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
        const QVariant value = pageValue(it.value());
        if (value.isValid())
            values.insert(it.key(), value);
    }
    _values.reset(values);
    // What the LMS already holds of this outbox is done; the rest is still ours to read.
    const QJsonObject applied = message.value(QStringLiteral("applied")).toObject();
    // A sequence number counted for another outbox says nothing about these writes, so it is
    // ignored.
    if (applied.value(QStringLiteral("outbox")).toString() == _outbox->id())
        _outbox->confirm(applied.value(QStringLiteral("seq")).toInteger());
    // Replayed in order on top of the page's values, so that a write the LMS does not hold yet
    // still wins when the course reads it back.
    for (const PageOutbox::Command &command : _outbox->commands())
        _values.apply(command.name, command.argument);
    note(QStringLiteral("values"),
         QStringLiteral("%1 values; %2 writes to send")
             .arg(values.size())
             .arg(_outbox->commands().size()));
    _pageSentValues = true;
    // The page is sent everything that is left, even what went out before. If write 3 was the last
    // confirmed, 4 and 5 go again.
    _lastSent = 0;
    // Must come before sendFrom, which sends nothing while the outbox is not on the disk. If the
    // disk refuses, the retry timer delivers later.
    keepOutbox();
    sendFrom(0);
    sendFileRequests();
    if (!_ready) {
        // Set once and kept when the page goes away: later loads do not wait again, and
        // hasUnconfirmedCalls then treats a missing page as trouble.
        _ready = true;
        endWait(true);
    }
    Q_EMIT pageReady();
    updateUnconfirmed();
}

void LauncherBridge::openOutbox(const QString &learner)
{
    // The first learner decides; later calls change nothing.
    if (_outbox)
        return;
    // Without a course address the page's origin names the course.
    const QString course = _launch.course.isEmpty() ? _launch.origin : _launch.course.toString();
    _outbox = std::make_unique<PageOutbox>(course, learner);
    // Only name and argument are handed over; the provisional numbers given in _early are dropped.
    for (const PageOutbox::Command &command : _early)
        _outbox->add(command.name, command.argument);
    _early.clear();
}

void LauncherBridge::onAck(qint64 seq)
{
    if (!_outbox)
        return;
    _outbox->confirm(seq);
    _refused = false;
    updateUnconfirmed();
}

// The write stays in the outbox and nothing is sent again here. The next deliver sees _refused and
// starts over from the first write left.
void LauncherBridge::onRefused(qint64 seq, const QString &error)
{
    note(QStringLiteral("refused"),
         QStringLiteral("the LMS did not take write %1 (%2); it waits").arg(seq).arg(error));
    // What went before it the page confirms by an ack of its own.
    _refused = true;
    updateUnconfirmed();
}

QVariant LauncherBridge::call(const QString &name, const QVariantList &arguments)
{
    if (name == CLOSE_ROOM) {
        // Queued like a write, so that it reaches the page after the writes before it, but not
        // applied to _values. With the outbox open, delivery waits for the event loop, so
        // closeRequested goes out first.
        enqueue(CLOSE_ROOM, {});
        Q_EMIT closeRequested();
        return {};
    }
    if (name != SCORMJavascript::JS_FS_COMMAND) {
        note(QStringLiteral("call"), QStringLiteral("the page has no function ") + name.left(60));
        return {};
    }
    const QString command = arguments.value(0).toString();
    const QVariant argument = arguments.value(1);
    // Answered here without asking the page, so it is true even when no page is connected.
    if (command == SCORMJavascript::JS_CHECK)
        return true;
    if (command == SCORMJavascript::JS_GETTER)
        return _values.value(argument.toString());
    // Applied before it is queued, so that a read right after the write already gets the new
    // value.
    _values.apply(command, argument);
    enqueue(command, argument);
    return {};
}

void LauncherBridge::enqueue(const QString &command, const QVariant &argument)
{
    if (!_outbox) {
        // Numbered from 1 in order of arrival: the third early write gets 3.
        _early.push_back({qint64(_early.size()) + 1, command, argument});
        return;
    }
    _outbox->add(command, argument);
    // The writes of one turn of the event loop go to the disk with one sync, and then together
    // to the page.
    if (!_deliveryDue) {
        // Three writes in one turn queue a single deliver, as the flag stays set until it runs.
        _deliveryDue = true;
        QMetaObject::invokeMethod(this, &LauncherBridge::deliver, Qt::QueuedConnection);
    }
    updateUnconfirmed();
}

void LauncherBridge::deliver()
{
    // Cleared first, so that a write made from here on queues a delivery of its own.
    _deliveryDue = false;
    if (!_outbox)
        return;
    // Nothing is lost by leaving here: keepOutbox has a timer running that calls deliver again.
    if (!keepOutbox()) {
        updateUnconfirmed();
        return;
    }
    if (!_page || !_pageSentValues)
        return;
    if (_refused) {
        // The LMS refused an earlier write: everything from there goes again, in order.
        _refused = false;
        // sendFrom skips what is not above _lastSent. With writes 5 to 8 in the outbox and
        // _lastSent at 7, only 8 would go without this reset.
        _lastSent = 0;
    }
    sendFrom(0);
    updateUnconfirmed();
}

// Puts the outbox on the disk; while the disk refuses it, tries again every KEEP_RETRY.
bool LauncherBridge::keepOutbox()
{
    if (_outbox->sync())
        return true;
    // One retry timer at a time, however many deliveries fail meanwhile.
    if (!_keepTimer)
        _keepTimer = platform::Clock::instance().singleShot(KEEP_RETRY, this, [this] {
            // Cleared before deliver, so that another failure can start the timer again.
            _keepTimer = 0;
            deliver();
        });
    return false;
}

void LauncherBridge::sendFrom(qint64 seq)
{
    // A write goes only once it is on the disk: a number the page has seen is never given again.
    if (!_page || !_pageSentValues || !_outbox || !_outbox->isKept())
        return;
    for (const PageOutbox::Command &command : _outbox->commands()) {
        // Relies on the commands being in ascending order, because send raises _lastSent as the
        // loop runs. With _lastSent at 6, writes 5 to 8 send 7 and 8.
        if (command.seq >= seq && command.seq > _lastSent)
            send(command);
    }
}

void LauncherBridge::send(const PageOutbox::Command &command)
{
    QJsonObject message {{QStringLiteral("type"), QStringLiteral("call")},
                         {QStringLiteral("seq"), command.seq},
                         {QStringLiteral("command"), command.name},
                         {QStringLiteral("argument"), QJsonValue::fromVariant(command.argument)}};
    _page->sendTextMessage(jsonText(message));
    _lastSent = command.seq;
}

// Calls done(true) at once when a page has already sent its values. Otherwise the callback waits
// for endWait, which passes true for a page and false for a timeout.
void LauncherBridge::whenReady(std::function<void(bool)> done)
{
    if (_ready) {
        done(true);
        return;
    }
    _readyWaiters.push_back(std::move(done));
    // All waiters share the timer the first one started, so one that joins late waits only for
    // what is left of PAGE_WAIT.
    if (!_waitTimer)
        _waitTimer = platform::Clock::instance().singleShot(PAGE_WAIT, this, [this] {
            _waitTimer = 0;
            note(QStringLiteral("whenReady"), QStringLiteral("no page sent its values in time"));
            // Remembers that the start is over without a page, so that writes still waiting are
            // now reported. A page that comes later is still served.
            _gaveUp = true;
            endWait(false);
            updateUnconfirmed();
        });
}

void LauncherBridge::endWait(bool ready)
{
    platform::Clock::instance().cancel(_waitTimer);
    _waitTimer = 0;
    // Moved out before the calls, so that a callback which calls whenReady again does not change
    // the list being walked.
    auto waiters = std::move(_readyWaiters);
    _readyWaiters.clear();
    for (auto &done : waiters)
        done(ready);
}

bool LauncherBridge::hasUnconfirmedCalls() const
{
    // Before the outbox is open, the waiting writes are those in _early.
    const bool waiting = _outbox ? !_outbox->isEmpty() : !_early.empty();
    if (!waiting)
        return false;
    // A refusal by the LMS or the disk counts even while the page is connected.
    if (_refused || (_outbox && !_outbox->isKept()))
        return true;
    // At the start the page is still on its way: the writes wait, but nothing is amiss yet.
    const bool pageThere = _page && _pageSentValues;
    return !pageThere && (_ready || _gaveUp);
}

bool LauncherBridge::isDelivering() const
{
    if (!_page)
        return !_ready && !_readyWaiters.empty(); // a load waits for the page to come
    if (!_pageSentValues)
        return true;
    // Refused writes and writes not yet on the disk do not count: no answer from the page is under
    // way for them.
    return _outbox && !_outbox->isEmpty() && !_refused && _outbox->isKept();
}

void LauncherBridge::setUnconfirmedHandler(std::function<void(bool)> handler)
{
    _unconfirmedHandler = std::move(handler);
    // The new handler is taken to show nothing yet, so it is called at once only if something is
    // amiss now.
    _unconfirmedShown = false;
    updateUnconfirmed();
}

// Called after each step that may change the answer; the handler hears only of changes, not of
// every call.
void LauncherBridge::updateUnconfirmed()
{
    const bool shown = hasUnconfirmedCalls();
    if (shown == _unconfirmedShown)
        return;
    _unconfirmedShown = shown;
    if (_unconfirmedHandler)
        _unconfirmedHandler(shown);
}

// ---- course files ----

void LauncherBridge::relay(const std::shared_ptr<platform::RelayTransfer> &transfer)
{
    if (transfer->isCancelled())
        return;
    // Each request gets a new number, so late messages for a dropped file find no entry and are
    // ignored.
    const quint32 id = ++_lastFileId;
    _files.emplace(id, FileRequest {transfer, false});
    // The reader may let go of it in its own thread.
    connect(
        transfer.get(), &platform::RelayTransfer::cancelled, this,
        [this, id] { onFileCancelled(id); }, Qt::QueuedConnection);
    // Without a page that has sent its values the request stays unsent, and it fails if none comes
    // within PAGE_WAIT.
    if (_page && _pageSentValues)
        sendFileRequests();
    else
        waitForFilePage();
}

bool LauncherBridge::isRelaying() const
{
    if (!_page || !_pageSentValues)
        return false;
    return std::any_of(_files.begin(), _files.end(),
                       [](const auto &entry) { return entry.second.sent; });
}

// Needs a connected page, which both callers make sure of. Its arrival also ends the wait for one,
// so the timer goes first.
void LauncherBridge::sendFileRequests()
{
    platform::Clock::instance().cancel(_fileWaitTimer);
    _fileWaitTimer = 0;
    for (auto &[id, request] : _files) {
        if (request.sent)
            continue;
        // Keeps later calls from asking for the same file twice; filesLostPage clears it when the
        // file must be asked for again.
        request.sent = true;
        const QJsonObject message {{QStringLiteral("type"), QStringLiteral("file")},
                                   {QStringLiteral("id"), qint64(id)},
                                   {QStringLiteral("path"), request.transfer->path()},
                                   {QStringLiteral("max"), request.transfer->maximumSize()}};
        _page->sendTextMessage(jsonText(message));
    }
}

void LauncherBridge::waitForFilePage()
{
    // A running timer is left alone, so a file added later shares the time that remains.
    if (_fileWaitTimer)
        return;
    _fileWaitTimer = platform::Clock::instance().singleShot(PAGE_WAIT, this, [this] {
        _fileWaitTimer = 0;
        for (auto it = _files.begin(); it != _files.end();) {
            // A file already asked for is the business of the page that has it, so only the unsent
            // ones fail.
            if (it->second.sent) {
                ++it;
                continue;
            }
            note(QStringLiteral("file"),
                 it->second.transfer->path() + QStringLiteral(": no page came to fetch it"));
            it->second.transfer->fail(QStringLiteral("no page came to fetch it"));
            it = _files.erase(it);
        }
    });
}

void LauncherBridge::filesLostPage()
{
    bool waiting = false;
    for (auto it = _files.begin(); it != _files.end();) {
        platform::RelayTransfer &transfer = *it->second.transfer;
        // The state decides, not the `sent` flag: a file asked for but not begun can simply be
        // asked for again, while one partly received fails.
        if (transfer.state() == platform::RelayTransfer::State::Waiting) {
            // Nothing of it came: the next page is asked again.
            it->second.sent = false;
            waiting = true;
            ++it;
            continue;
        }
        transfer.fail(QStringLiteral("the page went away while it sent the file"));
        it = _files.erase(it);
    }
    if (waiting)
        waitForFilePage();
}

// Removes a request and, if the page was asked for it, tells the page to stop. An empty `why`
// means that the reader cancelled, which is not noted. The transfer itself is not failed here;
// callers do that first where it is needed.
void LauncherBridge::dropFile(quint32 id, const QString &why)
{
    const auto it = _files.find(id);
    if (it == _files.end())
        return;
    if (!why.isEmpty())
        note(QStringLiteral("file"), it->second.transfer->path() + QStringLiteral(": ") + why);
    if (_page && it->second.sent) {
        const QJsonObject message {{QStringLiteral("type"), QStringLiteral("cancel")},
                                   {QStringLiteral("id"), qint64(id)}};
        _page->sendTextMessage(jsonText(message));
    }
    _files.erase(it);
}

void LauncherBridge::onFileCancelled(quint32 id)
{
    dropFile(id, {});
}

void LauncherBridge::onFileBegin(const QJsonObject &message)
{
    const auto it = _files.find(quint32(message.value(QStringLiteral("id")).toInteger()));
    if (it == _files.end() || !it->second.sent)
        return; // cancelled on the way
    const int status = message.value(QStringLiteral("status")).toInt();
    // -1 stands for a size the page did not give.
    const qint64 size = message.value(QStringLiteral("size")).toInteger(-1);
    platform::RelayTransfer &transfer = *it->second.transfer;
    // Only 2xx counts as a file; a 304 fails like a 404, since it brings no content.
    if (status < 200 || status > 299) {
        transfer.fail(QStringLiteral("HTTP %1").arg(status), status);
        return dropFile(it->first, QStringLiteral("HTTP %1").arg(status));
    }
    transfer.begin(status, size);
    // begin may itself fail the transfer, so the state is read back and the page told to stop.
    if (transfer.state() == platform::RelayTransfer::State::Failed)
        dropFile(it->first, transfer.error());
}

void LauncherBridge::onFileBytes(const QByteArray &message)
{
    // A piece is the file's number in four big-endian bytes, then the data: 00 00 00 07 belongs to
    // file 7. Exactly four bytes is an empty piece and is let through.
    if (message.size() < 4) {
        note(QStringLiteral("message"),
             QStringLiteral("the page sent a binary message that is no piece of a file"));
        return;
    }
    const quint32 id = qFromBigEndian<quint32>(message.constData());
    const auto it = _files.find(id);
    if (it == _files.end())
        return; // cancelled on the way
    platform::RelayTransfer &transfer = *it->second.transfer;
    // Pieces count only between the `file` message and the end of the file.
    if (transfer.state() != platform::RelayTransfer::State::Receiving) {
        transfer.fail(QStringLiteral("bytes came before the file's status"));
        return dropFile(id, transfer.error());
    }
    if (!transfer.append(message.sliced(4)))
        dropFile(id, transfer.error());
}

void LauncherBridge::onFileEnd(const QJsonObject &message)
{
    const quint32 id = quint32(message.value(QStringLiteral("id")).toInteger());
    const auto it = _files.find(id);
    if (it == _files.end())
        return;
    platform::RelayTransfer &transfer = *it->second.transfer;
    transfer.finish();
    // finish leaves the verdict in the state; anything but Done is treated as a failure.
    if (transfer.state() != platform::RelayTransfer::State::Done) {
        transfer.fail(QStringLiteral("the file ended before its status"));
        note(QStringLiteral("file"), transfer.path() + QStringLiteral(": ") + transfer.error());
    }
    // Erased directly and not through dropFile, because the page has nothing left to cancel.
    _files.erase(id);
}

void LauncherBridge::onFileError(const QJsonObject &message)
{
    const quint32 id = quint32(message.value(QStringLiteral("id")).toInteger());
    const auto it = _files.find(id);
    if (it == _files.end())
        return;
    // Reads 0 when the page names no status. The error text is cut to 200 characters because it
    // goes to the log and to the reader.
    const int status = message.value(QStringLiteral("status")).toInt();
    const QString error = message.value(QStringLiteral("error")).toString().left(200);
    note(QStringLiteral("file"),
         it->second.transfer->path()
             + QStringLiteral(": the page could not fetch it (%1)").arg(error));
    it->second.transfer->fail(error, status);
    _files.erase(it);
}

void LauncherBridge::note(const QString &operation, const QString &detail) const
{
    platform::logDebug(lcLms(), CLASS_NAME, operation, detail);
}

} // namespace lms

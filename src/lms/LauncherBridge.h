#pragma once

#include "lms/LaunchAddress.h"
#include "lms/PageOutbox.h"
#include "lms/PageValues.h"

#include "platform/Clock.h"
#include "platform/FileRelay.h"
#include "platform/PageBridge.h"

#include <QJsonObject>
#include <QObject>

#include <map>
#include <memory>
#include <vector>

class QWebSocket;
class QWebSocketServer;

namespace lms {

// The page bridge of a native room whose course was opened from an LMS: the launcher page in the
// learner's browser holds the LMS's SCORM 1.2 API, and connects to the room over a WebSocket on
// loopback. The room listens on the port the launch address names and takes a connection from
// the page's origin that proves it knows the one-time token; a page that reconnects (reloaded,
// reopened) proves it knows the key of its last connection, which changes on each connection.
// One page at a time.
//
// The proof goes both ways and no key crosses the connection, so a program that took the port
// before the room learns nothing and the page gives it nothing: the page sends a fresh nonce and
// names its key, the room answers with a fresh nonce of its own and handshakeProof(ROOM_ROLE),
// the page checks it and answers with handshakeProof(PAGE_ROLE), and the room checks that. Each
// proof covers the role, the room's port and both nonces, so none can be replayed on another
// connection nor relayed from another port. Both sides then take handshakeProof(RESUME_ROLE)
// as the page's key for its next connection.
//
// Calls stay synchronous for the player: when the page connects it sends the values the room
// reads, which answer every read from then on (with the room's own writes applied on top), and
// the bridge is ready. Writes go to the page in order, each with a sequence number, and stay in
// the outbox (on disk) until the page confirms that the LMS took and committed them; the page
// records the last one it applied in the LMS, so a write is sent again after a reconnect but
// never applied twice.
//
// The page relays the course's files as well (a FileRelay): an LMS gives the package's files
// only to its own signed-in browser. The room asks for a file by its path in the course folder
// and the page fetches it from its own package folder and sends it back in pieces; requests
// made while no page is there wait for one (PAGE_WAIT at most).
//
// Messages are JSON texts. Page to room: {"type":"hello","key":"launch"|"resume","nonce":…},
// {"type":"proof","proof":…},
// {"type":"values","learner":…,"values":{…},"applied":{"outbox":…,"seq":…}},
// {"type":"ack","seq":n}, {"type":"refused","seq":n,"error":…},
// {"type":"file","id":n,"status":…,"size":…} (-1: unknown), {"type":"fileEnd","id":n},
// {"type":"fileError","id":n,"status":…,"error":…}, and binary messages of a file's bytes led
// by its id (4 bytes, big-endian).
// Room to page: {"type":"challenge","nonce":…,"proof":…}, {"type":"welcome","outbox":…},
// {"type":"call","seq":n,"command":…,"argument":…}, {"type":"file","id":n,"path":…,"max":…},
// {"type":"cancel","id":n}.
class LauncherBridge : public QObject, public platform::PageBridge, public platform::FileRelay
{
    Q_OBJECT
public:
    // Milliseconds a load waits for the page's values before it goes on without them.
    static constexpr int PAGE_WAIT = 30000;
    // Milliseconds between tries to write the outbox's journal while the disk refuses it.
    static constexpr int KEEP_RETRY = 5000;
    // Milliseconds a connection has to prove itself.
    static constexpr int HELLO_WAIT = 5000;
    // The largest message a page may send; a larger one closes its connection.
    static constexpr qint64 MAX_MESSAGE = 1 << 20;
    // Connections that have not proved themselves yet, at most.
    static constexpr int MAX_WAITING = 4;
    // Ports the room tries from the one the launch names, the first free one taken; the page
    // tries them in turn.
    static constexpr int PORT_TRIES = 4;
    // The labels of the handshake's proofs.
    static inline const QString ROOM_ROLE = QStringLiteral("lectern room");
    static inline const QString PAGE_ROLE = QStringLiteral("lectern page");
    static inline const QString RESUME_ROLE = QStringLiteral("lectern resume");
    // HMAC-SHA256 keyed with the key's UTF-8 bytes over the UTF-8 text of the role, the room's
    // port (decimal), the page's nonce and the room's nonce joined by "\n"; in base64url
    // without padding.
    static QString handshakeProof(const QString &key, const QString &role, quint16 port,
                                  const QString &pageNonce, const QString &roomNonce);

    // The page function the room's Home button calls.
    static inline const QString CLOSE_ROOM = QStringLiteral("closeRoom");

    explicit LauncherBridge(const LaunchAddress &launch, QObject *parent = nullptr);
    ~LauncherBridge() override;

    // Starts listening on the page address's port (or one of the PORT_TRIES - 1 after it), on
    // loopback only; on one the system gives when the address names port 0.
    bool listen(QString *error);
    // The port it listens on; 0 before it does.
    quint16 port() const;
    // Connections taken in that have not proved themselves yet.
    int waitingConnections() const { return int(_waiting.size()); }

    bool isAvailable() const override { return true; }
    QVariant call(const QString &name, const QVariantList &arguments) override;
    bool isReady() const override { return _ready; }
    void whenReady(std::function<void(bool)> done) override;
    bool hasUnconfirmedCalls() const override;
    bool isDelivering() const override;
    void setUnconfirmedHandler(std::function<void(bool)> handler) override;

    void relay(const std::shared_ptr<platform::RelayTransfer> &transfer) override;
    QObject *relayContext() override { return this; }
    bool isRelaying() const override;
    // Course files asked for that have not come yet.
    int pendingFiles() const { return int(_files.size()); }

    bool isPageConnected() const { return _page != nullptr; }
    const PageValues &values() const { return _values; }
    // Null until the learner is known (from the launch address or the page).
    const PageOutbox *outbox() const { return _outbox.get(); }

Q_SIGNALS:
    // The learner pressed Home; the page has been told.
    void closeRequested();
    void pageReady();
    void pageGone();

private:
    struct Waiting;

    void onNewConnection();
    void onMessage(QWebSocket *socket, const QString &text);
    Waiting *waitingFor(QWebSocket *socket) const;
    void onHello(Waiting &waiting, const QJsonObject &message);
    void onProof(Waiting &waiting, const QJsonObject &message);
    void onValues(const QJsonObject &message);
    void onAck(qint64 seq);
    void onRefused(qint64 seq, const QString &error);
    void onDisconnected(QWebSocket *socket);
    void refuse(QWebSocket *socket, const QString &reason);
    void openOutbox(const QString &learner);
    void enqueue(const QString &command, const QVariant &argument);
    void deliver();
    bool keepOutbox();
    void sendFrom(qint64 seq);
    void send(const PageOutbox::Command &command);
    void endWait(bool ready);
    void updateUnconfirmed();
    void note(const QString &operation, const QString &detail) const;

    struct FileRequest
    {
        std::shared_ptr<platform::RelayTransfer> transfer;
        bool sent = false;
    };
    void sendFileRequests();
    void onFileBegin(const QJsonObject &message);
    void onFileEnd(const QJsonObject &message);
    void onFileError(const QJsonObject &message);
    void onFileBytes(const QByteArray &message);
    void onFileCancelled(quint32 id);
    void dropFile(quint32 id, const QString &why);
    void filesLostPage();
    void waitForFilePage();
    void pageLost();

    LaunchAddress _launch;
    QWebSocketServer *_server = nullptr;
    std::vector<std::unique_ptr<Waiting>> _waiting;
    QWebSocket *_page = nullptr;
    bool _pageSentValues = false; // the connected page has sent its values
    bool _tokenUsed = false;
    QString _resumeKey;

    PageValues _values;
    std::unique_ptr<PageOutbox> _outbox;
    std::vector<PageOutbox::Command> _early; // made before the learner was known
    bool _ready = false; // the page sent its values (this run, at least once)
    bool _gaveUp = false; // a load stopped waiting for the page
    bool _refused = false;
    qint64 _lastSent = 0;
    bool _deliveryDue = false; // a delivery of this turn's writes is on its way

    std::vector<std::function<void(bool)>> _readyWaiters;
    platform::Clock::TimerId _waitTimer = 0;
    platform::Clock::TimerId _keepTimer = 0; // the next try to write the outbox's journal
    std::function<void(bool)> _unconfirmedHandler;
    bool _unconfirmedShown = false;

    std::map<quint32, FileRequest> _files;
    quint32 _lastFileId = 0;
    platform::Clock::TimerId _fileWaitTimer = 0;
};

} // namespace lms

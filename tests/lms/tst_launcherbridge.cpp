#include "FileSizeLimit.h"

#include "lms/LaunchAddress.h"
#include "lms/LauncherBridge.h"

#include "platform/Clock.h"
#include "platform/FileRelay.h"
#include "platform/HttpLoader.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/PageBridge.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMJavascript.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QtEndian>

using lms::LaunchAddress;
using lms::LauncherBridge;
using tracking::SCORM;

namespace {

const QString ORIGIN = QStringLiteral("https://lms.example.com");
const QString TOKEN = QStringLiteral("0123456789abcdefTOKEN");
const QString LEARNER = QStringLiteral("learner-7");
const QString COURSE = QStringLiteral("https://lms.example.com/pkg/7/course/");

QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A proof of the handshake, as the page makes it: HMAC-SHA256 with the key over the role, the
// room's port and both nonces, in base64url.
QString proofOf(const QString &key, const QString &role, quint16 port, const QString &pageNonce,
                const QString &roomNonce)
{
    const QByteArray text
        = QStringLiteral("%1\n%2\n%3\n%4").arg(role).arg(port).arg(pageNonce, roomNonce).toUtf8();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(text, key.toUtf8(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString freshNonce()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::global()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The launcher page as the room sees it: a WebSocket client that proves its key, sends its
// values, and records the room's calls, acknowledging them when told to.
class Page : public QObject
{
public:
    QWebSocket socket;
    QList<QJsonObject> received;
    bool closedByRoom = false;
    quint16 port = 0;
    bool roomProved = false; // the room's challenge carried the right proof
    QString nextKey; // the key of the next connection, once welcomed

    explicit Page(const QString &origin = ORIGIN)
        : socket(origin)
    {
        connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            received << QJsonDocument::fromJson(text.toUtf8()).object();
        });
        connect(&socket, &QWebSocket::disconnected, this, [this] { closedByRoom = true; });
    }

    bool open(quint16 roomPort)
    {
        port = roomPort;
        QSignalSpy connected(&socket, &QWebSocket::connected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        return connected.wait(5000);
    }
    void sendJson(const QJsonObject &object) { socket.sendTextMessage(json(object)); }
    // The room's next message; empty when it closed the connection instead.
    QJsonObject next()
    {
        if (!QTest::qWaitFor([this] { return !received.isEmpty() || closedByRoom; }, 5000))
            return {};
        return received.isEmpty() ? QJsonObject() : received.takeFirst();
    }
    void sayHello(const QString &keyName, const QString &nonce)
    {
        sendJson({{QStringLiteral("type"), QStringLiteral("hello")},
                  {QStringLiteral("key"), keyName},
                  {QStringLiteral("nonce"), nonce}});
    }
    // The handshake with the key of that name ("launch", "resume"), the page's proof sent
    // whatever the room's was; answers the welcome (empty when the room said none).
    QJsonObject hello(const QString &keyName, const QString &key)
    {
        const QString nonce = freshNonce();
        sayHello(keyName, nonce);
        const QJsonObject challenge = next();
        const QString roomNonce = challenge.value(u"nonce").toString();
        roomProved = challenge.value(u"type").toString() == u"challenge"
            && challenge.value(u"proof").toString()
                == proofOf(key, u"lectern room"_qs, port, nonce, roomNonce);
        sendJson(
            {{QStringLiteral("type"), QStringLiteral("proof")},
             {QStringLiteral("proof"), proofOf(key, u"lectern page"_qs, port, nonce, roomNonce)}});
        const QJsonObject welcome = next();
        if (welcome.value(u"type").toString() == u"welcome")
            nextKey = proofOf(key, u"lectern resume"_qs, port, nonce, roomNonce);
        return welcome;
    }
    void sendValues(const QJsonObject &values, const QJsonObject &applied = {},
                    const QString &learner = LEARNER)
    {
        sendJson({{QStringLiteral("type"), QStringLiteral("values")},
                  {QStringLiteral("learner"), learner},
                  {QStringLiteral("values"), values},
                  {QStringLiteral("applied"), applied}});
    }
    // The calls received so far as "seq command argument".
    QStringList calls() const
    {
        QStringList out;
        for (const QJsonObject &message : received) {
            if (message.value(u"type").toString() == u"call")
                out << QStringLiteral("%1 %2 %3")
                           .arg(message.value(u"seq").toInteger())
                           .arg(message.value(u"command").toString(),
                                message.value(u"argument").toVariant().toString());
        }
        return out;
    }
    bool waitForCalls(int count)
    {
        return QTest::qWaitFor([&] { return calls().size() >= count; }, 5000);
    }
    void ack(qint64 seq)
    {
        sendJson({{QStringLiteral("type"), QStringLiteral("ack")}, {QStringLiteral("seq"), seq}});
    }
    // The room's messages of a type ("file", "cancel").
    QList<QJsonObject> messages(const QString &type) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &message : received) {
            if (message.value(u"type").toString() == type)
                out << message;
        }
        return out;
    }
    bool waitForMessages(const QString &type, int count)
    {
        return QTest::qWaitFor([&] { return messages(type).size() >= count; }, 5000);
    }
    // A piece of the file with that id.
    void sendBytes(qint64 id, const QByteArray &bytes)
    {
        QByteArray message(4, Qt::Uninitialized);
        qToBigEndian(quint32(id), message.data());
        socket.sendBinaryMessage(message + bytes);
    }
};

// A course file asked for as the room's loaders ask: its bytes, or "error" and the reason.
struct Fetch
{
    platform::HttpLoader loader;
    QByteArray body;
    QString error;
    bool ended = false;
    explicit Fetch(const QString &path, qint64 maximum = 0)
    {
        QObject::connect(&loader, &platform::HttpLoader::completed, [this](const QByteArray &b) {
            body = b;
            ended = true;
        });
        QObject::connect(&loader, &platform::HttpLoader::ioError, [this](const QString &e) {
            error = e;
            ended = true;
        });
        loader.setMaximumSize(maximum);
        loader.load(QUrl(COURSE + path));
    }
    bool wait()
    {
        return QTest::qWaitFor([this] { return ended; }, 5000);
    }
};

} // namespace

class TestLauncherBridge : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> _data;
    // The port the launch names: 0 for one the system gives (no other program can hold it).
    quint16 _launchPort = 0;
    std::shared_ptr<LauncherBridge> _bridge;

    LaunchAddress launch(const QString &learner = LEARNER) const
    {
        LaunchAddress address;
        address.page = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(_launchPort));
        address.token = TOKEN;
        address.origin = ORIGIN;
        address.learner = learner;
        address.course = QUrl(COURSE);
        return address;
    }
    // A room: the bridge installed and tracking initialised over it.
    void startRoom(const QString &learner = LEARNER)
    {
        _bridge = std::make_shared<LauncherBridge>(launch(learner));
        QString error;
        QVERIFY2(_bridge->listen(&error), qPrintable(error));
        platform::PageBridge::install(_bridge);
        platform::FileRelay::install(_bridge, QUrl(COURSE));
        SCORM::initialize();
        QCOMPARE(SCORM::backendName(), u"SCORMJavascript"_qs);
    }
    // The room ends; its stores stay on disk, as for the next run of the program.
    void endRoom()
    {
        SCORM::reset();
        platform::PageBridge::install(nullptr);
        platform::FileRelay::install(nullptr, {});
        _bridge.reset();
        platform::LocalStore::closeAll();
    }
    // A page connected and ready, its values sent; the welcome in *welcome.
    std::unique_ptr<Page> connectPage(const QJsonObject &values = {},
                                      QJsonObject *welcome = nullptr,
                                      const QJsonObject &applied = {})
    {
        auto page = std::make_unique<Page>();
        if (!page->open(port()))
            return nullptr;
        const QJsonObject answer = page->hello(u"launch"_qs, TOKEN);
        if (!page->roomProved || answer.value(u"type").toString() != u"welcome")
            return nullptr;
        if (welcome)
            *welcome = answer;
        page->sendValues(values, applied);
        if (!QTest::qWaitFor([this] { return _bridge->isReady(); }, 5000))
            return nullptr;
        return page;
    }
    bool logHas(const QString &text) const { return !logLines().filter(text).isEmpty(); }
    // The port the room listens on.
    quint16 port() const { return _bridge ? _bridge->port() : 0; }

private Q_SLOTS:
    void initTestCase()
    {
        platform::Clock::useVirtualTime();
        platform::setLogSink([](const QString &line) { logLines() << line; });
    }
    void init()
    {
        _data = std::make_unique<QTemporaryDir>();
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_data->path());
        _launchPort = 0;
        logLines().clear();
    }
    void cleanup() { endRoom(); }

    void launchAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString good = u"lectern-room:open?page=ws%3A%2F%2F127.0.0.1%3A50123&token="
                             u"0123456789abcdefTOKEN&origin=https%3A%2F%2Flms.example.com"_qs;
        QTest::newRow("good") << good << QString();
        QTest::newRow("with course and learner")
            << good + u"&learner=a%26b&course=https%3A%2F%2Flms.example.com%2Fp%2F"_qs << QString();
        QTest::newRow("another scheme") << u"https://x/?page=ws://127.0.0.1:1"_qs << u"not a"_qs;
        QTest::newRow("page not on loopback")
            << QString(good).replace(u"127.0.0.1"_qs, u"10.0.0.5"_qs) << u"ws://127.0.0.1"_qs;
        QTest::newRow("page without port")
            << QString(good).replace(u"%3A50123"_qs, QString()) << u"ws://127.0.0.1"_qs;
        QTest::newRow("page over wss")
            << QString(good).replace(u"page=ws"_qs, u"page=wss"_qs) << u"ws://127.0.0.1"_qs;
        QTest::newRow("short token")
            << QString(good).replace(u"0123456789abcdef"_qs, QString()) << u"token"_qs;
        QTest::newRow("origin with a path")
            << QString(good).replace(u"example.com"_qs, u"example.com%2Fx"_qs) << u"origin"_qs;
        QTest::newRow("file course")
            << good + u"&course=file%3A%2F%2F%2Ftmp%2F"_qs << u"course address"_qs;
    }
    void launchAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, error);
        QString why;
        const auto parsed = LaunchAddress::parse(address, &why);
        if (error.isEmpty()) {
            QVERIFY2(parsed, qPrintable(why));
            QCOMPARE(parsed->page.port(), 50123);
            QCOMPARE(parsed->token, TOKEN);
            QCOMPARE(parsed->origin, ORIGIN);
            // What the launcher page writes reads back the same.
            const auto again = LaunchAddress::parse(parsed->toString(), &why);
            QVERIFY2(again, qPrintable(why));
            QCOMPARE(again->learner, parsed->learner);
            QCOMPARE(again->course, parsed->course);
        } else {
            QVERIFY(!parsed);
            QVERIFY2(why.contains(error), qPrintable(why));
        }
    }

    // Reads come from the page's values with the room's writes on top; writes reach the page in
    // order with their numbers and leave the outbox once confirmed.
    void valuesAndWritesInOrder()
    {
        startRoom();
        QList<bool> loaded;
        SCORM::getInterface()->signalSet().loaded().add([&](bool ok) { loaded << ok; });
        SCORM::load();
        QVERIFY(loaded.isEmpty()); // the page has not sent its values yet

        QJsonObject welcome;
        auto page = connectPage({{u"cmi.core.lesson_location"_qs, u"3"_qs},
                                 {u"cmi.core.lesson_location_new"_qs, u"4"_qs},
                                 {u"cmi.vars.points"_qs, u"12"_qs},
                                 {u"cmi.core.lesson_status"_qs, u"incomplete"_qs}},
                                &welcome);
        QVERIFY(page);
        QCOMPARE(loaded, QList<bool> {true});
        // No key crosses the connection.
        QCOMPARE(welcome.keys(), (QStringList {u"outbox"_qs, u"type"_qs}));
        QCOMPARE(SCORM::getLessonLocation(), 3);
        QCOMPARE(SCORM::getNewLessonLocation(), std::optional<QString>(u"4"_qs));
        QCOMPARE(SCORM::getVariable(u"points"_qs, 0), 12.0);
        QVERIFY(std::isnan(SCORM::getInterface()->getVariable(u"unset"_qs)));

        SCORM::setNewLessonLocation(u"5"_qs, 9);
        SCORM::setVariable(u"points"_qs, 13);
        SCORM::completeLesson();
        QCOMPARE(SCORM::getLessonLocation(), 9);
        QCOMPARE(SCORM::getLessonStatus(), std::optional<QString>(u"passed"_qs));
        QCOMPARE(SCORM::getVariable(u"points"_qs, 0), 13.0);

        QVERIFY(page->waitForCalls(6));
        // The first, the last access of initialize(), waited for the page.
        QCOMPARE(page->calls().mid(1),
                 (QStringList {u"2 LMSSetValue cmi.core.lesson_location_new,5"_qs,
                               u"3 CMISetLocation 9"_qs, u"4 LMSSetValue cmi.vars.points,13"_qs,
                               u"5 MM_cmiSetLessonStatus p"_qs, u"6 LMSCommit "_qs}));
        QVERIFY(page->calls().first().startsWith(u"1 LMSSetValue lrn.item.lastaccess,"_qs));
        QVERIFY(SCORM::getInterface()->isExchanging());
        QVERIFY(!SCORM::getInterface()->isOfflineDataShown());
        page->ack(6);
        QVERIFY(QTest::qWaitFor([this] { return _bridge->outbox()->isEmpty(); }, 5000));
        QVERIFY(!SCORM::getInterface()->isExchanging());
    }

    // Every connection that should not be the page is closed, and the room keeps its page. A
    // stranger who does not know the key cannot answer the room's fresh nonce, not even with a
    // proof the room's earlier nonce asked for, and trying leaves the token to the page.
    void refusedConnections_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("pageFirst"); // a page was there, and left
        QTest::addColumn<QString>("first"); // the first message, as text; none: a handshake
        QTest::addColumn<QString>("keyName"); // the handshake's
        QTest::addColumn<QString>("key"); // "token", "resume" (the page's key), or a wrong one
        QTest::addColumn<QString>("answer"); // "proof", "replay" or "values"
        QTest::addColumn<QString>("reason");
        const QString notProved = u"a page that could not prove its key"_qs;
        QTest::newRow("a wrong proof of the token") << ORIGIN << false << QString() << u"launch"_qs
                                                    << u"guessed"_qs << u"proof"_qs << notProved;
        QTest::newRow("a proof of the token replayed from an earlier connection")
            << ORIGIN << false << QString() << u"launch"_qs << u"token"_qs << u"replay"_qs
            << notProved;
        QTest::newRow("no proof") << ORIGIN << false << QString() << u"launch"_qs << u"token"_qs
                                  << u"values"_qs << u"did not prove its key"_qs;
        QTest::newRow("a wrong proof of the page's key")
            << ORIGIN << true << QString() << u"resume"_qs << u"guessed"_qs << u"proof"_qs
            << notProved;
        QTest::newRow("a proof of the page's key replayed from an earlier connection")
            << ORIGIN << true << QString() << u"resume"_qs << u"token"_qs << u"replay"_qs
            << notProved;
        QTest::newRow("the used token again")
            << ORIGIN << true << QString() << u"launch"_qs << u"token"_qs << u"proof"_qs
            << u"a page with a used or unknown key"_qs;
        const QString noKey = u"a hello without a key's name and a nonce"_qs;
        QTest::newRow("the token itself")
            << ORIGIN << false << json({{u"type"_qs, u"hello"_qs}, {u"token"_qs, TOKEN}})
            << QString() << QString() << QString() << noKey;
        QTest::newRow("a hello without a nonce")
            << ORIGIN << false << json({{u"type"_qs, u"hello"_qs}, {u"key"_qs, u"launch"_qs}})
            << QString() << QString() << QString() << noKey;
        const QString hello = json(
            {{u"type"_qs, u"hello"_qs}, {u"key"_qs, u"launch"_qs}, {u"nonce"_qs, freshNonce()}});
        QTest::newRow("another origin")
            << u"https://evil.example.net"_qs << false << hello << QString() << QString()
            << QString() << u"another origin"_qs;
        QTest::newRow("no origin") << QString() << false << hello << QString() << QString()
                                   << QString() << u"another origin"_qs;
        QTest::newRow("garbage") << ORIGIN << false << u"\x01{not json"_qs << QString() << QString()
                                 << QString() << u"did not say hello"_qs;
        QTest::newRow("a call before hello")
            << ORIGIN << false << json({{u"type"_qs, u"ack"_qs}, {u"seq"_qs, 99}}) << QString()
            << QString() << QString() << u"did not say hello"_qs;
    }
    void refusedConnections()
    {
        QFETCH(QString, origin);
        QFETCH(bool, pageFirst);
        QFETCH(QString, first);
        QFETCH(QString, keyName);
        QFETCH(QString, key);
        QFETCH(QString, answer);
        QFETCH(QString, reason);
        startRoom();
        QString pageKey;
        if (pageFirst) {
            auto page = connectPage();
            QVERIFY(page);
            pageKey = page->nextKey;
            page->socket.close(); // the page goes, so only the keys keep the stranger out
            QVERIFY(QTest::qWaitFor([this] { return !_bridge->isPageConnected(); }, 5000));
        }
        const QString secret = key == u"token" ? (keyName == u"launch" ? TOKEN : pageKey) : key;
        const QString nonce = freshNonce();
        QString replayed;
        if (answer == u"replay") {
            // An earlier connection with the same nonce, whose proof was made and never sent.
            Page earlier;
            QVERIFY(earlier.open(port()));
            earlier.sayHello(keyName, nonce);
            const QJsonObject challenge = earlier.next();
            QCOMPARE(challenge.value(u"type").toString(), u"challenge"_qs);
            replayed = proofOf(secret, u"lectern page"_qs, port(), nonce,
                               challenge.value(u"nonce").toString());
            earlier.socket.close();
        }

        Page stranger(origin);
        if (stranger.open(port())) {
            if (!first.isEmpty()) {
                stranger.socket.sendTextMessage(first);
            } else {
                stranger.sayHello(keyName, nonce);
                const QJsonObject challenge = stranger.next();
                const QString proof = answer == u"replay"
                    ? replayed
                    : proofOf(secret, u"lectern page"_qs, port(), nonce,
                              challenge.value(u"nonce").toString());
                if (answer == u"values")
                    stranger.sendValues({});
                else
                    stranger.sendJson({{u"type"_qs, u"proof"_qs}, {u"proof"_qs, proof}});
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return stranger.closedByRoom; }, 5000));
        QVERIFY(!_bridge->isPageConnected());
        QVERIFY2(logHas(reason), qPrintable(logLines().join(u'\n')));
        QVERIFY(stranger.messages(u"welcome"_qs).isEmpty());
        if (!pageFirst)
            QVERIFY(connectPage()); // the token is still the page's
    }

    void oneRoomOnePage()
    {
        startRoom();
        auto page = connectPage();
        QVERIFY(page);
        // A second page with the key of the first is turned away while the first is there.
        Page second;
        QVERIFY(second.open(port()));
        second.hello(u"resume"_qs, page->nextKey);
        QVERIFY(QTest::qWaitFor([&] { return second.closedByRoom; }, 5000));
        QVERIFY(logHas(u"a second page while one is connected"_qs));
        QVERIFY(_bridge->isPageConnected());
        QVERIFY(!page->closedByRoom);

        // Garbage from the page itself is logged and the page kept.
        page->socket.sendTextMessage(u"]]]"_qs);
        page->socket.sendBinaryMessage(QByteArray("\0\1", 2));
        page->sendJson({{u"type"_qs, u"ack"_qs}, {u"seq"_qs, u"many"_qs}});
        QVERIFY(page->waitForCalls(1));
        SCORM::commit();
        QVERIFY(page->waitForCalls(2));
        QCOMPARE(page->calls().last(), u"2 LMSCommit "_qs);
        QVERIFY2(
            QTest::qWaitFor([this] { return logHas(u"the page sent a binary message"_qs); }, 5000),
            qPrintable(logLines().join(u'\n')));
        QVERIFY(logHas(u"not one"_qs));
        QVERIFY(!page->closedByRoom);
        QVERIFY(!_bridge->outbox()->isEmpty());
    }

    void aHugeFrameClosesTheConnection()
    {
        startRoom();
        auto page = connectPage();
        QVERIFY(page);
        page->socket.sendTextMessage(QString(50 * 1024 * 1024, u'x'));
        QVERIFY(QTest::qWaitFor([&] { return page->closedByRoom; }, 20000));
        QVERIFY(!_bridge->isPageConnected());
        // The room still answers reads and keeps writes.
        SCORM::setVariable(u"points"_qs, 1);
        QCOMPARE(SCORM::getVariable(u"points"_qs, 0), 1.0);
        QVERIFY(SCORM::getInterface()->isOfflineDataShown());
    }

    // The page closes mid-course and comes back with its key: what was written meanwhile is
    // delivered, in order, and what the LMS already held is not sent again.
    void pageClosedAndReopened()
    {
        startRoom();
        QList<bool> notice;
        SCORM::getInterface()->signalSet().offlineData().add([&](bool on) { notice << on; });
        SCORM::load();
        QJsonObject welcome;
        auto page = connectPage({}, &welcome);
        QVERIFY(page);
        QVERIFY(page->waitForCalls(1));
        page->ack(1);
        SCORM::setNewLessonLocation(u"2"_qs, 2); // 2 and 3: the LMS takes 2 but the ack is lost
        QVERIFY(page->waitForCalls(3));
        page->socket.close();
        QVERIFY(QTest::qWaitFor([this] { return !_bridge->isPageConnected(); }, 5000));
        QCOMPARE(notice, QList<bool> {true});

        SCORM::setNewLessonLocation(u"3"_qs, 3); // 4 and 5, while no page is there
        SCORM::callInteraction({u"t"_qs, u"Q1"_qs});

        Page reopened;
        QVERIFY(reopened.open(port()));
        const QJsonObject again = reopened.hello(u"resume"_qs, page->nextKey);
        QVERIFY(reopened.roomProved);
        QCOMPARE(again.value(u"type").toString(), u"welcome"_qs);
        // The key changed with the connection: the first one's no longer opens the room.
        Page stale;
        QVERIFY(stale.open(port()));
        QVERIFY(stale.hello(u"resume"_qs, page->nextKey).isEmpty());
        QVERIFY(!stale.roomProved);
        QVERIFY(logHas(u"a page that could not prove its key"_qs));
        reopened.sendValues({{u"cmi.core.lesson_location"_qs, u"2"_qs}},
                            {{u"outbox"_qs, welcome.value(u"outbox")}, {u"seq"_qs, 2}});
        QVERIFY(reopened.waitForCalls(4));
        QCOMPARE(reopened.calls(),
                 (QStringList {u"3 CMISetLocation 2"_qs,
                               u"4 LMSSetValue cmi.core.lesson_location_new,3"_qs,
                               u"5 CMISetLocation 3"_qs, u"6 MM_cmiSendInteractionInfo ;t;Q1"_qs}));
        // Reads keep the room's writes over the page's older values.
        QCOMPARE(SCORM::getLessonLocation(), 3);
        // The page is back: the writes are on their way, no longer waiting.
        QCOMPARE(notice, (QList<bool> {true, false}));
        reopened.ack(6);
        QVERIFY(QTest::qWaitFor([this] { return _bridge->outbox()->isEmpty(); }, 5000));
    }

    // The LMS refuses a write: it waits, with the notice, and goes again (with what followed)
    // when the next write is made.
    void refusedWritesGoAgain()
    {
        startRoom();
        auto page = connectPage();
        QVERIFY(page);
        QVERIFY(page->waitForCalls(1));
        page->ack(1);
        SCORM::setVariable(u"points"_qs, 5); // 2
        QVERIFY(page->waitForCalls(2));
        page->sendJson({{u"type"_qs, u"refused"_qs}, {u"seq"_qs, 2}, {u"error"_qs, u"351"_qs}});
        QVERIFY(QTest::qWaitFor([] { return SCORM::getInterface()->isOfflineDataShown(); }, 5000));
        QVERIFY(logHas(u"the LMS did not take write 2"_qs));
        page->received.clear();
        SCORM::setVariable(u"points"_qs, 6); // 3
        QVERIFY(page->waitForCalls(2));
        QCOMPARE(page->calls(),
                 (QStringList {u"2 LMSSetValue cmi.vars.points,5"_qs,
                               u"3 LMSSetValue cmi.vars.points,6"_qs}));
        QVERIFY(!SCORM::getInterface()->isOfflineDataShown());
    }

    // A full disk: a write the outbox's journal cannot keep is not sent (after a crash its number
    // would be given again), the notice shows, and it goes once the journal is written again,
    // tried every KEEP_RETRY.
    void aFullDiskHoldsWritesBack()
    {
        startRoom();
        auto page = connectPage();
        QVERIFY(page);
        QVERIFY(page->waitForCalls(1));
        page->ack(1);
        QVERIFY(QTest::qWaitFor([this] { return _bridge->outbox()->isEmpty(); }, 5000));
        // The journal's rewrites that failed.
        const auto failures = [] {
            return logLines().filter(u"PageOutbox > compact > /"_qs).size();
        };
        const QString note(200, u'q'); // an interaction's id

        FileSizeLimit limit(QFileInfo(_bridge->outbox()->filePath()).size() + 10);
        QVERIFY(limit.isSet());
        SCORM::callInteraction({u"t"_qs, note}); // 2
        QVERIFY(SCORM::getInterface()->isOfflineDataShown());
        QVERIFY(QTest::qWaitFor([&] { return failures() == 1; }, 5000));
        platform::Clock::instance().advance(LauncherBridge::KEEP_RETRY);
        QVERIFY(QTest::qWaitFor([&] { return failures() == 2; }, 5000));
        QTest::qWait(50); // a call sent would be here by now
        QCOMPARE(page->calls().size(), 1);
        QVERIFY(SCORM::getInterface()->isOfflineDataShown());

        limit.lift();
        platform::Clock::instance().advance(LauncherBridge::KEEP_RETRY);
        QVERIFY(page->waitForCalls(2));
        QCOMPARE(page->calls().last(), u"2 MM_cmiSendInteractionInfo ;t;"_qs + note);
        QVERIFY(!SCORM::getInterface()->isOfflineDataShown()); // on its way
        page->ack(2);
        QVERIFY(QTest::qWaitFor([this] { return _bridge->outbox()->isEmpty(); }, 5000));
    }

    // The room ends with writes the page never confirmed; the next run for the same course and
    // learner sends them first, and another learner's run does not.
    void leftoversGoWithTheNextRun()
    {
        startRoom();
        SCORM::load();
        SCORM::setNewLessonLocation(u"8"_qs, 8);
        // No notice while the page may still come; once the wait is over, the writes wait.
        QVERIFY(!SCORM::getInterface()->isOfflineDataShown());
        platform::Clock::instance().advance(LauncherBridge::PAGE_WAIT);
        QVERIFY(SCORM::getInterface()->isOfflineDataShown());
        const QString outbox = _bridge->outbox()->id();
        endRoom();

        startRoom(u"someone-else"_qs);
        auto other = connectPage({}, nullptr, {});
        QVERIFY(!other); // a page of another learner than the launch named
        endRoom();

        startRoom();
        auto page = connectPage({}, nullptr, {});
        QVERIFY(page);
        QVERIFY(page->waitForCalls(4));
        const QStringList calls = page->calls();
        QVERIFY(calls[0].startsWith(u"1 LMSSetValue lrn.item.lastaccess,"_qs));
        QCOMPARE(calls.mid(1, 2),
                 (QStringList {u"2 LMSSetValue cmi.core.lesson_location_new,8"_qs,
                               u"3 CMISetLocation 8"_qs}));
        // This run's last access follows them, from the same outbox.
        QVERIFY(calls[3].startsWith(u"4 LMSSetValue lrn.item.lastaccess,"_qs));
        QCOMPARE(_bridge->outbox()->id(), outbox);
    }

    // Another program holds the port the launch named: the room takes the next, where the
    // page tries next.
    void theNextPortWhenTheNamedOneIsTaken()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        _launchPort = other.serverPort();
        startRoom();
        // The first free one after it (another program may hold the very next one as well).
        const quint16 served = port();
        QVERIFY2(served > _launchPort && served < _launchPort + LauncherBridge::PORT_TRIES,
                 qPrintable(QString::number(served)));
        QVERIFY2(logHas(u"listen > ws://127.0.0.1:%1"_qs.arg(served)),
                 qPrintable(logLines().join(u'\n')));
        Page page;
        QVERIFY(page.open(served));
        QCOMPARE(page.hello(u"launch"_qs, TOKEN).value(u"type").toString(), u"welcome"_qs);
        QVERIFY(page.roomProved); // over the port it serves
    }

    // Course files come through the page: asked for by their path (those asked before the page
    // came go once it is there) and taken as far as the page's answer holds together.
    void filesComeThroughThePage_data()
    {
        QTest::addColumn<QStringList>("answer"); // what the page sends, in order
        QTest::addColumn<QString>("outcome"); // the bytes, or the start of the error
        QTest::addColumn<bool>("cancelled"); // the room told the page to stop
        QTest::newRow("in pieces")
            << QStringList {"begin 200 6", "bytes abc", "bytes def", "end"} << "abcdef" << false;
        QTest::newRow("size unknown")
            << QStringList {"begin 200 -1", "bytes abc", "end"} << "abc" << false;
        QTest::newRow("a piece of no file first")
            << QStringList {"stray", "begin 200 3", "bytes abc", "end"} << "abc" << false;
        QTest::newRow("not found") << QStringList {"error 404"} << "error HTTP 404" << false;
        QTest::newRow("more than announced")
            << QStringList {"begin 200 3", "bytes abcdef"} << "error" << true;
        QTest::newRow("bytes before the status") << QStringList {"bytes abc"} << "error" << true;
        QTest::newRow("ended early")
            << QStringList {"begin 200 6", "bytes abc", "end"} << "error" << false;
        QTest::newRow("past the loader's maximum")
            << QStringList {"begin 200 -1", "bytes 0123456789"} << "error" << true;
    }
    void filesComeThroughThePage()
    {
        QFETCH(QStringList, answer);
        QFETCH(QString, outcome);
        QFETCH(bool, cancelled);
        startRoom();
        Fetch fetch(u"xml/information.xml"_qs, 8);
        QTest::qWait(20);
        auto page = connectPage();
        QVERIFY(page);
        QVERIFY(page->waitForMessages(u"file"_qs, 1));
        const QJsonObject asked = page->messages(u"file"_qs).first();
        QCOMPARE(asked.value(u"path").toString(), u"xml/information.xml"_qs);
        QCOMPARE(asked.value(u"max").toInteger(), 8);
        const qint64 id = asked.value(u"id").toInteger();
        QVERIFY(platform::FileRelay::isBusy()); // a drive script waits for it
        for (const QString &step : answer) {
            const QStringList word = step.split(u' ');
            if (word[0] == u"begin")
                page->sendJson({{u"type"_qs, u"file"_qs},
                                {u"id"_qs, id},
                                {u"status"_qs, word[1].toInt()},
                                {u"size"_qs, word[2].toInt()}});
            else if (word[0] == u"bytes")
                page->sendBytes(id, word[1].toUtf8());
            else if (word[0] == u"stray")
                page->sendBytes(id + 99, "xyz");
            else if (word[0] == u"end")
                page->sendJson({{u"type"_qs, u"fileEnd"_qs}, {u"id"_qs, id}});
            else if (word[0] == u"error")
                page->sendJson({{u"type"_qs, u"fileError"_qs},
                                {u"id"_qs, id},
                                {u"status"_qs, word[1].toInt()},
                                {u"error"_qs, u"HTTP "_qs + word[1]}});
        }
        QVERIFY(fetch.wait());
        if (outcome.startsWith(u"error"))
            QVERIFY2(!fetch.error.isEmpty() && fetch.error.contains(outcome.mid(6)),
                     qPrintable(fetch.error));
        else
            QCOMPARE(QString::fromUtf8(fetch.body), outcome);
        if (cancelled)
            QVERIFY(page->waitForMessages(u"cancel"_qs, 1));
        QTest::qWait(20);
        QCOMPARE(page->messages(u"cancel"_qs).size(), cancelled ? 1 : 0);
        QCOMPARE(_bridge->pendingFiles(), 0);
        QVERIFY(!platform::FileRelay::isBusy());
        QVERIFY(!page->closedByRoom);
    }

    // The page goes: a file it had begun fails, one it had not begun is asked of the next page;
    // with no page at all, a file fails once the wait for one is over.
    void filesWhenThePageGoes()
    {
        startRoom();
        auto page = connectPage();
        QVERIFY(page);
        Fetch begun(u"a.png"_qs);
        Fetch waiting(u"b.png"_qs);
        QVERIFY(page->waitForMessages(u"file"_qs, 2));
        const qint64 first = page->messages(u"file"_qs).first().value(u"id").toInteger();
        page->sendJson(
            {{u"type"_qs, u"file"_qs}, {u"id"_qs, first}, {u"status"_qs, 200}, {u"size"_qs, 10}});
        page->sendBytes(first, "01234");
        QTest::qWait(20);
        page->socket.close();
        QVERIFY(begun.wait());
        QVERIFY(!platform::FileRelay::isBusy()); // nobody is there to send the other
        QVERIFY2(begun.error.contains(u"went away"_qs), qPrintable(begun.error));
        QVERIFY(!waiting.ended);

        Page reopened;
        QVERIFY(reopened.open(port()));
        reopened.hello(u"resume"_qs, page->nextKey);
        reopened.sendValues({});
        QVERIFY(reopened.waitForMessages(u"file"_qs, 1));
        const QJsonObject again = reopened.messages(u"file"_qs).first();
        QCOMPARE(again.value(u"path").toString(), u"b.png"_qs);
        const qint64 id = again.value(u"id").toInteger();
        reopened.sendJson(
            {{u"type"_qs, u"file"_qs}, {u"id"_qs, id}, {u"status"_qs, 200}, {u"size"_qs, 2}});
        reopened.sendBytes(id, "ok");
        reopened.sendJson({{u"type"_qs, u"fileEnd"_qs}, {u"id"_qs, id}});
        QVERIFY(waiting.wait());
        QCOMPARE(waiting.body, "ok");

        reopened.socket.close();
        QVERIFY(QTest::qWaitFor([this] { return !_bridge->isPageConnected(); }, 5000));
        Fetch lonely(u"c.png"_qs);
        QTest::qWait(20);
        platform::Clock::instance().advance(LauncherBridge::PAGE_WAIT);
        QVERIFY(lonely.wait());
        QVERIFY2(lonely.error.contains(u"no page came"_qs), qPrintable(lonely.error));
    }

    void aPageThatNeverComes()
    {
        startRoom();
        QList<bool> loaded;
        SCORM::getInterface()->signalSet().loaded().add([&](bool ok) { loaded << ok; });
        SCORM::load();
        platform::Clock::instance().advance(LauncherBridge::PAGE_WAIT - 1);
        QVERIFY(loaded.isEmpty());
        platform::Clock::instance().advance(1);
        QCOMPARE(loaded, QList<bool> {false});
        // A connection that never says hello is let go.
        Page silent;
        QVERIFY(silent.open(port()));
        QVERIFY(QTest::qWaitFor([this] { return _bridge->waitingConnections() == 1; }, 5000));
        platform::Clock::instance().advance(LauncherBridge::HELLO_WAIT);
        QVERIFY(QTest::qWaitFor([&] { return silent.closedByRoom; }, 5000));
        QVERIFY(logHas(u"did not prove itself in time"_qs));
    }
};

QTEST_GUILESS_MAIN(TestLauncherBridge)
#include "tst_launcherbridge.moc"

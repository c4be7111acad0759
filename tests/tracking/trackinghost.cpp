// tracking-host: the room's tracking on its own, in a process of its own, driven line by line on
// standard input, so that tests can kill it (SIGKILL) between a change and its commit and start
// it again on the same data folder. Every command is answered with one line: "ok", an error, or
// for "state" a JSON object. Time is virtual: only "wait" moves it.
//
//   init URL | load | commit | apiurl URL | location ID INDEX | var NAME VALUE | status TEXT
//   score N | wait MS | settle | state | quit (commits first, as a closed room does)

#include "platform/Clock.h"
#include "platform/LocalStore.h"
#include "platform/StdinReader.h"
#include "tracking/SCORM.h"
#include "tracking/SCORMApi.h"
#include "tracking/conversions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using tracking::SCORM;

// The loaded announcements seen since the back-end was made.
QStringList g_loaded;
QStringList g_indicator;

void answer(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

// Lets replies arrive until no exchange is under way. A server that stays silent for a
// second of real time is given up on the way the room does: its time-out passes.
void settle()
{
    auto *backend = SCORM::getInterface();
    for (int round = 0; round < 6 && backend && backend->isExchanging(); ++round) {
        QElapsedTimer waited;
        waited.start();
        while (backend->isExchanging() && waited.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            platform::Clock::instance().advance(0);
        }
        if (backend->isExchanging())
            platform::Clock::instance().advance(tracking::SCORMApi::TIMEOUT);
    }
}

QJsonObject state()
{
    QJsonObject object;
    auto *backend = SCORM::getInterface();
    if (!backend)
        return object;
    object["backend"] = backend->name();
    object["loaded"] = backend->loaded();
    object["pending"] = backend->hasPendingData();
    object["offline"] = backend->isOfflineDataShown();
    object["exchanging"] = backend->isExchanging();
    object["lessonLocation"] = textOrNull(backend->lessonLocation());
    object["newLessonLocation"] = textOrNull(backend->newLessonLocation());
    object["lessonStatus"] = textOrNull(backend->lessonStatus());
    object["score"] = backend->score();
    if (auto *api = dynamic_cast<tracking::SCORMApi *>(backend))
        object["variables"] = QJsonObject::fromVariantMap(api->getVariables());
    object["loadedEvents"] = QJsonValue::fromVariant(g_loaded);
    object["indicatorEvents"] = QJsonValue::fromVariant(g_indicator);
    return object;
}

QByteArray run(const QString &line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return "ok";
    const QString &command = words.first();
    const auto arg = [&words](int i) {
        return words.value(i);
    };
    if (command == u"init") {
        SCORM::initialize(arg(1));
        auto &set = SCORM::getInterface()->signalSet();
        set.loaded().add([](bool ok) { g_loaded << (ok ? "true" : "false"); });
        set.offlineData().add([](bool shown) { g_indicator << (shown ? "shown" : "hidden"); });
    } else if (!SCORM::getInterface()) {
        return "error: init first";
    } else if (command == u"load") {
        SCORM::load();
    } else if (command == u"commit") {
        SCORM::commit();
    } else if (command == u"apiurl") {
        SCORM::getInterface()->setApiUrl(arg(1));
    } else if (command == u"location") {
        SCORM::setNewLessonLocation(arg(1), arg(2).toInt());
    } else if (command == u"var") {
        SCORM::setVariable(arg(1), tracking::toNumber(arg(2)));
    } else if (command == u"status") {
        SCORM::getInterface()->setLessonStatus(arg(1));
    } else if (command == u"score") {
        SCORM::sendScore(arg(1).toInt());
    } else if (command == u"wait") {
        auto &clock = platform::Clock::instance();
        const qint64 end = clock.now() + arg(1).toLongLong();
        while (clock.now() < end) {
            clock.advance(std::min<qint64>(end - clock.now(), 100));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    } else if (command == u"settle") {
        settle();
    } else if (command == u"state") {
        return QJsonDocument(state()).toJson(QJsonDocument::Compact);
    } else {
        return "error: unknown command " + command.toUtf8();
    }
    return "ok";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracking-host DATA-FOLDER\n");
        return 2;
    }
    platform::Clock::useVirtualTime();
    platform::LocalStore::setDataDirectory(QString::fromLocal8Bit(argv[1]));

    platform::StdinReader reader;
    QObject::connect(&reader, &platform::StdinReader::line, &app, [](const QString &line) {
        const QString text = line.trimmed();
        if (text == u"quit") {
            // As the room does when it is closed: what is pending goes out first.
            if (SCORM::getInterface())
                SCORM::commit();
            settle();
            QCoreApplication::quit();
            return;
        }
        answer(run(text));
    });
    QObject::connect(&reader, &platform::StdinReader::ended, &app, &QCoreApplication::quit);
    reader.start();
    const int code = app.exec();
    SCORM::reset();
    std::fflush(stdout);
    // The reader may be blocked on standard input; nothing is left to wait for.
    std::_Exit(code);
}

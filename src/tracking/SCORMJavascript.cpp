/*
 * Turns each tracking operation into a command string and one payload, and sends it through
 * command() to the page's dispatcher by way of the shared PageBridge. Reads come back as a loose
 * QVariant, which toText or toNumber brings into the interface's types. The bridge also holds the
 * state for readiness, undelivered writes and deliveries under way, so those questions are passed
 * straight to it. The constructor subscribes to the bridge, and both bridge callbacks reach the
 * object through a weak reference to _self.
 */
#include "tracking/SCORMJavascript.h"
#include "tracking/Log.h"
#include "tracking/conversions.h"

#include "common/utils/numbers.h"
#include "platform/Log.h"
#include "platform/PageBridge.h"

#include <cmath>

namespace tracking {

SCORMJavascript::SCORMJavascript()
    : _self(std::make_shared<SCORMJavascript *>(this))
{
    std::weak_ptr<SCORMJavascript *> self = _self;
    platform::PageBridge::instance().setUnconfirmedHandler([self](bool waiting) {
        if (const auto alive = self.lock())
            (*alive)->signalSet().offlineData().dispatch(waiting);
    });
}

// The pointer is cleared before the handler is removed and _self released, so a load callback that
// still gets a lock during destruction reads null and returns.
SCORMJavascript::~SCORMJavascript()
{
    *_self = nullptr;
    platform::PageBridge::instance().setUnconfirmedHandler({});
}

QVariant SCORMJavascript::command(const QString &name, const QVariant &first)
{
    platform::PageBridge &bridge = platform::PageBridge::instance();
    if (!bridge.isAvailable())
        return {};
    return bridge.call(JS_FS_COMMAND, {name, first, QVariant()});
}

bool SCORMJavascript::available()
{
    // Without a page, command() gives an invalid QVariant, which lands in the UnknownType case and
    // reads as unavailable.
    const QVariant answer = command(JS_CHECK);
    switch (answer.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return answer.toBool();
    case QMetaType::QString:
        // Only emptiness counts here: the texts "0" and "false" both mean available.
        return !answer.toString().isEmpty();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
        return true;
    default:
        if (common::isNumeric(answer)) {
            const double number = answer.toDouble();
            return number != 0 && !std::isnan(number);
        }
        return true;
    }
}

// An empty text stays a present, empty value; only a missing, null or structured answer becomes
// std::nullopt, which keeps the interface's distinction between absent and empty.
std::optional<QString> SCORMJavascript::toText(const QVariant &answer)
{
    switch (answer.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QVariantList:
        return std::nullopt;
    case QMetaType::Bool:
        return answer.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QString:
        return answer.toString();
    default:
        if (common::isNumeric(answer))
            return formatNumber(answer.toDouble());
        return answer.toString();
    }
}

bool SCORMJavascript::loaded() const
{
    return platform::PageBridge::instance().isReady();
}

void SCORMJavascript::load()
{
    std::weak_ptr<SCORMJavascript *> self = _self;
    platform::PageBridge::instance().whenReady([self](bool ready) {
        const auto alive = self.lock();
        if (!alive || !*alive)
            return;
        // A page that never came is logged but still dispatched, as loaded(false), so whoever
        // waits for the signal is not left hanging.
        if (!ready)
            platform::logDebug(lcTracking(), (*alive)->name(), QStringLiteral("load"),
                               QStringLiteral("the page did not send its values"));
        (*alive)->signalSet().loaded().dispatch(ready);
    });
}

std::optional<QString> SCORMJavascript::get(const QString &element)
{
    return toText(command(JS_GETTER, element));
}

void SCORMJavascript::set(const QString &element, const QString &value)
{
    // The command carries a single payload, so element and value share it, joined by the first
    // comma: "lrn.item.lastaccess,VALUE".
    command(JS_SETTER, element + QLatin1Char(',') + value);
}

std::optional<QString> SCORMJavascript::lastAccess()
{
    return get(LAST_ACCESS);
}

void SCORMJavascript::setLastAccess(const QString &value)
{
    set(LAST_ACCESS, value);
}

double SCORMJavascript::getVariable(const QString &name)
{
    // The raw answer goes to toNumber rather than through get(), so a number is not turned into
    // text and back. Variable "3" is asked for as "cmi.vars.3".
    return toNumber(command(JS_GETTER, VARS_NS + name));
}

void SCORMJavascript::setVariable(const QString &name, double value)
{
    set(VARS_NS + name, formatNumber(value));
}

std::optional<QString> SCORMJavascript::lessonStatus()
{
    return get(LESSON_STATUS);
}

void SCORMJavascript::setLessonStatus(const QString &value)
{
    // "passed" goes out as "p".
    command(JS_SET_STATUS, value.left(1));
    commit({});
}

std::optional<QString> SCORMJavascript::lessonLocation()
{
    return get(LESSON_LOCATION);
}

void SCORMJavascript::setLessonLocation(const QString &value)
{
    // This location has a page command of its own and travels without an element name, unlike the
    // new location, which uses the general setter.
    command(JS_SET_LOCATION, value);
}

std::optional<QString> SCORMJavascript::newLessonLocation()
{
    return get(LESSON_LOCATION_NEW);
}

void SCORMJavascript::setNewLessonLocation(const QString &value)
{
    set(LESSON_LOCATION_NEW, value);
}

void SCORMJavascript::setScore(qint32 value)
{
    command(JS_SCORE, value);
}

void SCORMJavascript::submitAssessment()
{
    command(JS_SUBMIT);
    // One call therefore sends three commands in order: the submit, the status "p" and the commit.
    setLessonStatus(QStringLiteral("passed"));
}

void SCORMJavascript::callInteraction(const QString &record)
{
    command(JS_INTERACTION, record);
}

void SCORMJavascript::commit(Callback callback)
{
    Q_UNUSED(callback)
    command(JS_COMMIT);
}

bool SCORMJavascript::isOfflineDataShown() const
{
    return platform::PageBridge::instance().hasUnconfirmedCalls();
}

bool SCORMJavascript::hasPendingData() const
{
    return platform::PageBridge::instance().hasUnconfirmedCalls();
}

bool SCORMJavascript::isExchanging() const
{
    return platform::PageBridge::instance().isDelivering();
}

} // namespace tracking

#include "lms/PageOutbox.h"
#include "lms/Log.h"

#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "tracking/SCORMApi.h"

#include <QUuid>

namespace lms {

namespace {

const QString CLASS_NAME = QStringLiteral("PageOutbox");
const QString ID = QStringLiteral("id");
const QString NEXT = QStringLiteral("next");
const QString COMMANDS = QStringLiteral("commands");

} // namespace

QString PageOutbox::keyOf(const QString &courseAddress, const QString &learner)
{
    // Mirror accounts are named by an address, which holds no space: the prefix keeps them apart.
    return QStringLiteral("page ") + courseAddress + QStringLiteral(" learner:") + learner;
}

PageOutbox::PageOutbox(const QString &courseAddress, const QString &learner)
    : _store(platform::LocalStore::open(tracking::SCORMApi::SO_NAME))
    , _key(keyOf(courseAddress, learner))
{
    const QVariantMap stored = _store.value(_key).toMap();
    _id = stored.value(ID).toString();
    if (_id.isEmpty())
        _id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    _next = qMax<qint64>(1, stored.value(NEXT).toLongLong());
    for (const QVariant &entry : stored.value(COMMANDS).toList()) {
        const QVariantList fields = entry.toList();
        if (fields.size() != 3 || fields[0].toLongLong() < 1)
            continue; // a hand-edited file; the rest still goes
        _commands.push_back({fields[0].toLongLong(), fields[1].toString(), fields[2]});
        _next = qMax(_next, _commands.back().seq + 1);
    }
}

qint64 PageOutbox::add(const QString &name, const QVariant &argument)
{
    const qint64 seq = _next++;
    _commands.push_back({seq, name, argument});
    save();
    return seq;
}

void PageOutbox::confirm(qint64 seq)
{
    const bool had = !_commands.empty() && _commands.front().seq <= seq;
    while (!_commands.empty() && _commands.front().seq <= seq)
        _commands.pop_front();
    if (had)
        save();
}

void PageOutbox::save()
{
    QVariantList commands;
    for (const Command &command : _commands)
        commands << QVariant(QVariantList {command.seq, command.name, command.argument});
    _store.setValue(_key, QVariantMap {{ID, _id}, {NEXT, _next}, {COMMANDS, commands}});
    if (!_store.flush())
        platform::logDebug(lcLms(), CLASS_NAME, QStringLiteral("save"), _store.lastError());
}

} // namespace lms

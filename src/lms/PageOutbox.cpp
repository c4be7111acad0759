#include "lms/PageOutbox.h"
#include "lms/Log.h"

#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "tracking/SCORMApi.h"

#include <QCryptographicHash>
#include <QUuid>

namespace lms {

namespace {

const QString CLASS_NAME = QStringLiteral("PageOutbox");
// Journal records: the outbox's id and next number (first, after each rewrite), a command, and
// the page's confirmation of every command up to a number.
const QString ID = QStringLiteral("id");
const QString NEXT = QStringLiteral("next");
const QString SEQ = QStringLiteral("seq");
const QString NAME = QStringLiteral("name");
const QString ARGUMENT = QStringLiteral("argument");
const QString CONFIRMED = QStringLiteral("confirmed");
// Where outboxes were kept before they had journals: a list per outbox in the tracking mirror's
// store.
const QString COMMANDS = QStringLiteral("commands");

QString storeKey(const QString &courseAddress, const QString &learner)
{
    return QStringLiteral("page ") + courseAddress + QStringLiteral(" learner:") + learner;
}

} // namespace

QString PageOutbox::journalName(const QString &courseAddress, const QString &learner)
{
    const QByteArray key = storeKey(courseAddress, learner).toUtf8();
    return QStringLiteral("page-outbox-")
        + QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

PageOutbox::PageOutbox(const QString &courseAddress, const QString &learner)
    : _journal(journalName(courseAddress, learner))
{
    const QString key = storeKey(courseAddress, learner);
    const bool fromStore = !_journal.exists() && takeFromStore(key);
    if (!fromStore)
        readJournal();
    if (_id.isEmpty())
        _id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Each run starts from a journal of only what waits.
    compact();
    if (fromStore && _journal.lastError().isEmpty()) {
        platform::LocalStore &store = platform::LocalStore::open(tracking::SCORMApi::SO_NAME);
        store.remove(key);
        store.flush();
    }
}

PageOutbox::~PageOutbox()
{
    if (isKept() || compact())
        return;
    qCWarning(lcLms).noquote() << "PageOutbox:" << _commands.size()
                               << "writes for the LMS are lost: the journal" << filePath()
                               << "could not be written:" << _journal.lastError();
}

void PageOutbox::readJournal()
{
    qint64 last = 0; // the number of the last command read; they only rise
    for (const QVariantMap &record : _journal.read()) {
        if (record.contains(ID)) {
            _id = record.value(ID).toString();
            _next = qMax(_next, record.value(NEXT).toLongLong());
        } else if (record.contains(CONFIRMED)) {
            const qint64 seq = record.value(CONFIRMED).toLongLong();
            while (!_commands.empty() && _commands.front().seq <= seq)
                _commands.pop_front();
            last = qMax(last, seq);
        } else if (const qint64 seq = record.value(SEQ).toLongLong(); seq > last) {
            _commands.push_back({seq, record.value(NAME).toString(), record.value(ARGUMENT)});
            last = seq;
        }
    }
    _next = qMax(_next, last + 1);
}

bool PageOutbox::takeFromStore(const QString &key)
{
    const platform::LocalStore &store = platform::LocalStore::open(tracking::SCORMApi::SO_NAME);
    if (!store.contains(key))
        return false;
    const QVariantMap stored = store.value(key).toMap();
    _id = stored.value(ID).toString();
    _next = qMax<qint64>(1, stored.value(NEXT).toLongLong());
    for (const QVariant &entry : stored.value(COMMANDS).toList()) {
        const QVariantList fields = entry.toList();
        if (fields.size() != 3 || fields[0].toLongLong() < 1)
            continue; // a hand-edited file; the rest still goes
        _commands.push_back({fields[0].toLongLong(), fields[1].toString(), fields[2]});
        _next = qMax(_next, _commands.back().seq + 1);
    }
    return true;
}

qint64 PageOutbox::add(const QString &name, const QVariant &argument)
{
    const qint64 seq = _next++;
    _commands.push_back({seq, name, argument});
    // After a failed write the journal takes no appends: the next sync writes it whole.
    if (isKept() && !_journal.append({{SEQ, seq}, {NAME, name}, {ARGUMENT, argument}}))
        note(QStringLiteral("add"));
    return seq;
}

bool PageOutbox::sync()
{
    if (_journal.hasUnsynced() && !_journal.sync())
        note(QStringLiteral("sync"));
    if (_journal.needsRewrite())
        return compact();
    return true;
}

void PageOutbox::confirm(qint64 seq)
{
    if (_commands.empty() || _commands.front().seq > seq)
        return;
    while (!_commands.empty() && _commands.front().seq <= seq)
        _commands.pop_front();
    if (_commands.empty() && _journal.size() >= COMPACT_SIZE) {
        compact();
        return;
    }
    // A journal that waits for its rewrite gets it with the commands that are left.
    if (isKept() && !_journal.append({{CONFIRMED, seq}}))
        note(QStringLiteral("confirm"));
}

bool PageOutbox::compact()
{
    QList<QVariantMap> records {{{ID, _id}, {NEXT, _next}}};
    for (const Command &command : _commands)
        records.append({{SEQ, command.seq}, {NAME, command.name}, {ARGUMENT, command.argument}});
    if (!_journal.rewrite(records)) {
        note(QStringLiteral("compact"));
        return false;
    }
    if (_failing) {
        _failing = false;
        platform::logDebug(
            lcLms(), CLASS_NAME, QStringLiteral("compact"),
            QStringLiteral("the journal is written again, %1 writes in it").arg(_commands.size()));
    }
    return true;
}

void PageOutbox::note(const QString &operation)
{
    platform::logDebug(lcLms(), CLASS_NAME, operation, _journal.lastError());
    // Said once when writing starts to fail, not on every later try.
    if (!_failing)
        qCWarning(lcLms).noquote()
            << "PageOutbox: the journal" << _journal.filePath()
            << "could not be written; the writes wait in memory and it is tried again:"
            << _journal.lastError();
    _failing = true;
}

} // namespace lms

#pragma once

#include "platform/LocalJournal.h"

#include <QString>
#include <QVariant>

#include <deque>

namespace lms {

// The page's commands that the page has not confirmed, in the order they were made, kept in a
// journal of their own in the data folder so that none is lost when the page goes, the LMS
// refuses them or the room ends: they are sent again, in order, when a page of the same course
// and learner connects.
//
// Each command carries a sequence number and the id of this outbox, which the page records in
// the LMS beside the values; a command the LMS already holds is therefore never applied twice.
// A command is appended to the journal when it is made and on disk after sync(), before it is
// sent, so a number the page may have seen is never given again. A confirmation is appended
// without a sync: should it be lost, the command goes again and the page passes over it.
//
// When the journal cannot be written (a full disk), the commands stay in memory, the failure is
// logged (and said once on standard error), and each sync() tries again by rewriting the journal
// whole with what waits; until one succeeds, isKept() is false and nothing new may be sent.
class PageOutbox
{
public:
    struct Command
    {
        qint64 seq = 0;
        QString name;
        QVariant argument;
    };

    // The journal is rewritten, with only what waits, once it is this large and all is confirmed.
    static constexpr qint64 COMPACT_SIZE = 64 * 1024;

    // The outbox of the course at courseAddress for learner.
    PageOutbox(const QString &courseAddress, const QString &learner);
    // A journal that could not be written is tried once more; what it still lacks is lost.
    ~PageOutbox();

    const QString &id() const { return _id; }
    const std::deque<Command> &commands() const { return _commands; }
    bool isEmpty() const { return _commands.empty(); }
    QString filePath() const { return _journal.filePath(); }

    // Appends a command; answers its sequence number.
    qint64 add(const QString &name, const QVariant &argument);
    // Puts every command added so far on the disk (one data sync for all of them, or a rewrite
    // of the journal after a failed write). False when they are not all there.
    bool sync();
    // Every command is in the journal, none waits for a write that failed: what sync() puts on
    // the disk may be sent.
    bool isKept() const { return !_journal.needsRewrite(); }
    // Drops every command up to seq, which the page confirmed.
    void confirm(qint64 seq);

    // The name of an outbox's journal (of its course and learner).
    static QString journalName(const QString &courseAddress, const QString &learner);

private:
    void readJournal();
    bool takeFromStore(const QString &key);
    bool compact();
    void note(const QString &operation);

    platform::LocalJournal _journal;
    QString _id;
    qint64 _next = 1;
    std::deque<Command> _commands;
    bool _failing = false; // the journal could not be written, said once
};

} // namespace lms

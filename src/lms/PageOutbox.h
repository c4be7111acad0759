#pragma once

#include <QString>
#include <QVariant>

#include <deque>

namespace platform {
class LocalStore;
}

namespace lms {

// The page's commands that the page has not confirmed, in the order they were made, kept in the
// tracking mirror's store so that none is lost when the page goes, the LMS refuses them or the
// room ends: they are sent again, in order, when a page of the same course and learner connects.
//
// Each command carries a sequence number and the id of this outbox, which the page records in
// the LMS beside the values; a command the LMS already holds is therefore never applied twice.
class PageOutbox
{
public:
    struct Command
    {
        qint64 seq = 0;
        QString name;
        QVariant argument;
    };

    // The outbox of the course at courseAddress for learner (in the store "room_api").
    PageOutbox(const QString &courseAddress, const QString &learner);

    const QString &id() const { return _id; }
    const std::deque<Command> &commands() const { return _commands; }
    bool isEmpty() const { return _commands.empty(); }

    // Appends a command and writes the outbox to disk; answers its sequence number.
    qint64 add(const QString &name, const QVariant &argument);
    // Drops every command up to seq, which the page confirmed.
    void confirm(qint64 seq);

    // The store key of an outbox (its course and learner).
    static QString keyOf(const QString &courseAddress, const QString &learner);

private:
    void save();

    platform::LocalStore &_store;
    QString _key;
    QString _id;
    qint64 _next = 1;
    std::deque<Command> _commands;
};

} // namespace lms

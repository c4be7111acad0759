#pragma once

#include "platform/ScriptEngine.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace media {

// Runs one click script of a screen picture on a data record (the course variables and the
// picture's `targetId`). The script is wrapped into a small program (programText), compiled and
// run on the click-script engine after eval() has returned. Inside it, `data` is the record,
// `evaluator` this evaluator and `Evaluator.getInstance(id)` finds one by id; that is all a
// script sees. An error thrown by the script is notified (errorOccurred) and then the completion
// (completed), so the data as it stood is still stored; so is a script the watchdog stops. A
// script that does not compile notifies nothing and leaves a log line.
//
// Every evaluator ever made stays registered under its id for the run.
class Evaluator : public QObject
{
    Q_OBJECT
public:
    // The program text's line that holds the script's first line.
    static constexpr int SCRIPT_FIRST_LINE = 4;
    // Calls of handleError and handleComplete one run notifies at most (besides its first
    // completion), so that a script calling them in a loop cannot hold the room.
    static constexpr int MAX_NOTIFICATIONS = 100;

    // With an id of 0 or more, the evaluator of that id (null when there is none); otherwise a
    // new evaluator with the next id, registered under it.
    static Evaluator *getInstance(int id = -1);
    // Drops every evaluator and the engine (tests; a room that ends).
    static void reset();

    // The program a script runs in, for the evaluator of that id.
    static QString programText(const QString &script, int id);
    // Compiles a script's program as eval() would, running nothing: course checks. The error's
    // line counts in the script.
    static platform::ScriptEngine::Result check(const QString &script);

    int id() const { return _id; }
    // The record the script works on, as it stands now.
    QVariantMap data() const;

    // Runs the script on a copy of data; returns at once.
    void eval(const QString &script, const QVariantMap &data);

    // Notifies an error: its line in the script (0 when unknown), name and message, joined by ",".
    void handleError(const QJSValue &error);
    void handleComplete();

Q_SIGNALS:
    void errorOccurred(const QString &text);
    void completed();

private:
    explicit Evaluator(int id);
    void run(const QString &script);
    void notifyError(int line, const QString &name, const QString &message);
    static int scriptLine(int programLine, int scriptLines);

    int _id;
    QJSValue _data;
    QJSValue _events; // what the script's program called, in order
    int _scriptLines = 0;
};

} // namespace media

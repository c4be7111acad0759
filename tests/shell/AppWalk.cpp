/*
 * Runs the app as a child process on a D-Bus session of its own with an unlocked keyring, writes
 * drive commands to its standard input and turns its JSON lines back into states. The other calls
 * use the process without checking it, so start has to succeed first. Output read but not yet
 * consumed waits in _out.
 */
#include "AppWalk.h"

#include <QJsonArray>
#include <QJsonDocument>

QStringList Walk::notices() const
{
    QStringList names;
    for (const QJsonValue &name : last().value("notices").toArray())
        names << name.toString();
    return names;
}

AppWalk::AppWalk(const QString &home, const QStringList &arguments)
    : _home(home)
    , _arguments(arguments)
{ }

AppWalk::~AppWalk()
{
    if (_process && _process->state() != QProcess::NotRunning) {
        _process->kill();
        _process->waitForFinished(5000);
    }
}

// sh -c takes the app's binary as $0 and its options as $@, and exec puts the app in the shell's
// place, so it inherits the input pipe.
bool AppWalk::start()
{
    _process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", _home);
    environment.insert("XDG_DATA_HOME", _home + "/data");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    _process->setProcessEnvironment(environment);
    // The keyring's daemon starts unlocked on the walk's own session bus.
    _process->start("dbus-run-session",
                    QStringList {"--", "sh", "-c",
                                 "printf unlock | gnome-keyring-daemon --unlock "
                                 "--components=secrets >/dev/null; exec \"$0\" \"$@\"",
                                 LECTERN_BINARY, "--offscreen", "--virtual-time", "--drive", "-"}
                        + _arguments);
    return _process->waitForStarted();
}

void AppWalk::send(const QString &lines)
{
    // Commands are separated by line ends, so a missing one is added; otherwise the next send
    // would run on in the same line.
    if (!lines.isEmpty())
        _process->write(lines.endsWith('\n') ? lines.toUtf8() : (lines + '\n').toUtf8());
}

QJsonObject AppWalk::state(const QString &lines)
{
    send(lines);
    send("state");
    for (;;) {
        const qsizetype end = _out.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = _out.left(end);
            _out.remove(0, end + 1);
            // Other printed lines are dropped; what follows the state stays in _out for the next
            // call.
            if (line.startsWith('{'))
                return QJsonDocument::fromJson(line).object();
            continue;
        }
        // The 120 s count anew for each wait, not for the whole answer.
        if (!_process->waitForReadyRead(120000))
            return {};
        _out += _process->readAllStandardOutput();
        _err += _process->readAllStandardError();
    }
}

int AppWalk::finish()
{
    _process->closeWriteChannel();
    if (!_process->waitForFinished(120000))
        _process->kill();
    _err += _process->readAllStandardError();
    return _process->exitCode();
}

Walk AppWalk::walk(const QString &home, const QStringList &arguments, const QString &script)
{
    AppWalk app(home, arguments);
    Walk result;
    // A walk that never started keeps exitCode at -1 and has no states.
    if (!app.start())
        return result;
    app.send(script);
    result.exitCode = app.finish();
    result.err = app._err;
    const QByteArray out = app._out + app._process->readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith('{'))
            result.states << QJsonDocument::fromJson(line).object();
    }
    return result;
}

#include "DriveCommand.h"

#include <QStringList>

namespace roomhost {

namespace {
std::optional<DriveCommand> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}
} // namespace

std::optional<DriveCommand> DriveCommand::parse(const QString &line, QString *error)
{
    if (error)
        error->clear();
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return std::nullopt;
    const qsizetype space = trimmed.indexOf(u' ');
    const QString verb = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();

    DriveCommand command;
    const auto needPath = [&](Kind kind) -> std::optional<DriveCommand> {
        if (rest.isEmpty())
            return fail(error, verb + QStringLiteral(" needs a view path"));
        command.kind = kind;
        command.path = rest;
        return command;
    };

    if (verb == u"wait") {
        bool ok = false;
        command.milliseconds = rest.toLongLong(&ok);
        if (!ok || command.milliseconds < 0)
            return fail(error, QStringLiteral("wait needs a number of milliseconds"));
        command.kind = Kind::Wait;
        return command;
    }
    if (verb == u"click")
        return needPath(Kind::Click);
    if (verb == u"press")
        return needPath(Kind::Press);
    if (verb == u"hover")
        return needPath(Kind::Hover);
    if (verb == u"out")
        return needPath(Kind::Out);
    if (verb == u"key") {
        const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 2)
            return fail(error, QStringLiteral("key needs [ctrl+][shift+][alt+]NAME [down|up]"));
        if (parts.size() == 2) {
            if (parts[1] == u"down")
                command.keyPhase = KeyPhase::Down;
            else if (parts[1] == u"up")
                command.keyPhase = KeyPhase::Up;
            else
                return fail(error, QStringLiteral("key phase must be down or up"));
        }
        QStringList chord = parts[0].toLower().split(u'+');
        command.key = chord.takeLast();
        for (const QString &modifier : chord) {
            if (modifier == u"ctrl")
                command.ctrl = true;
            else if (modifier == u"shift")
                command.shift = true;
            else if (modifier == u"alt")
                command.alt = true;
            else
                return fail(error, QStringLiteral("unknown modifier ") + modifier);
        }
        if (command.key.isEmpty())
            return fail(error, QStringLiteral("key needs a key name"));
        command.kind = Kind::Key;
        return command;
    }
    if (verb == u"menu") {
        bool ok = false;
        command.index = rest.toInt(&ok);
        if (!ok || command.index < 0)
            return fail(error, QStringLiteral("menu needs a thumbnail number"));
        command.kind = Kind::Menu;
        return command;
    }
    if (verb == u"pinch") {
        const qsizetype gap = rest.lastIndexOf(u' ');
        bool ok = false;
        command.factor = gap < 0 ? 0 : rest.mid(gap + 1).toDouble(&ok);
        if (gap < 0 || !ok || command.factor <= 0)
            return fail(error, QStringLiteral("pinch needs a view path and a factor"));
        command.kind = Kind::Pinch;
        command.path = rest.left(gap);
        return command;
    }
    if (verb == u"type") {
        const qsizetype gap = rest.indexOf(u' ');
        if (rest.isEmpty())
            return fail(error, QStringLiteral("type needs a view path and a text"));
        command.kind = Kind::Type;
        command.path = gap < 0 ? rest : rest.left(gap);
        command.text = gap < 0 ? QString() : rest.mid(gap + 1);
        return command;
    }
    if (verb == u"pause" && rest.isEmpty()) {
        command.kind = Kind::Pause;
        return command;
    }
    if (verb == u"resume") {
        command.kind = Kind::Resume;
        command.text = rest;
        return command;
    }
    if (verb == u"state" && rest.isEmpty()) {
        command.kind = Kind::State;
        return command;
    }
    if (verb == u"screenshot") {
        if (rest.isEmpty())
            return fail(error, QStringLiteral("screenshot needs a file name"));
        command.kind = Kind::Screenshot;
        command.text = rest;
        return command;
    }
    if (verb == u"quit" && rest.isEmpty()) {
        command.kind = Kind::Quit;
        return command;
    }
    return fail(error, QStringLiteral("unknown command: ") + trimmed);
}

} // namespace roomhost

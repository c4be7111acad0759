#include "media/WebVtt.h"

#include <QRegularExpression>
#include <QStringList>

namespace media {

namespace {

QString plainText(const QString &text)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString plain = text;
    plain.remove(tags);
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return plain;
}

bool isDigits(QStringView text, qsizetype count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

} // namespace

std::optional<double> WebVtt::timestamp(QStringView text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0 || !isDigits(text.mid(dot + 1), 3))
        return std::nullopt;
    const QList<QStringView> parts = text.left(dot).split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Hours take two digits or more; minutes and seconds two, below 60.
    double seconds = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        const bool hours = parts.size() == 3 && i == 0;
        if (hours ? part.size() < 2 || part.size() > 6 : !isDigits(part, 2))
            return std::nullopt;
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || (!hours && value >= 60))
            return std::nullopt;
        seconds = seconds * 60 + value;
    }
    return seconds + text.mid(dot + 1).toInt() / 1000.0;
}

QList<WebVtt::Cue> WebVtt::parse(const QByteArray &bytes, QString *error, QList<int> *skipped)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return QList<Cue>();
    };
    if (bytes.size() > MAX_SIZE)
        return fail(QStringLiteral("larger than %1 bytes").arg(MAX_SIZE));
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    const QString &first = lines.first();
    if (!first.startsWith(QLatin1String("WEBVTT"))
        || (first.size() > 6 && first.at(6) != u' ' && first.at(6) != u'\t'))
        return fail(QStringLiteral("the file does not start with WEBVTT"));

    QList<Cue> cues;
    qsizetype at = 1;
    // The header's own lines run to the first blank line.
    while (at < lines.size() && !lines.at(at).trimmed().isEmpty())
        ++at;
    while (at < lines.size()) {
        while (at < lines.size() && lines.at(at).trimmed().isEmpty())
            ++at;
        const qsizetype blockStart = at;
        while (at < lines.size() && !lines.at(at).trimmed().isEmpty())
            ++at;
        if (blockStart == at)
            break;
        const QString &head = lines.at(blockStart);
        if (head.startsWith(QLatin1String("NOTE")) || head.startsWith(QLatin1String("STYLE"))
            || head.startsWith(QLatin1String("REGION")))
            continue;
        qsizetype timing = blockStart;
        if (!head.contains(QLatin1String("-->")))
            ++timing; // an identifier line
        if (timing >= at || !lines.at(timing).contains(QLatin1String("-->"))) {
            if (skipped)
                skipped->append(int(blockStart + 1));
            continue;
        }
        const QString &times = lines.at(timing);
        const qsizetype arrow = times.indexOf(QLatin1String("-->"));
        const QString endPart = times.mid(arrow + 3).trimmed();
        const auto start = timestamp(QStringView(times).left(arrow).trimmed());
        const auto end = timestamp(QStringView(endPart).left(
            endPart.indexOf(u' ') < 0 ? endPart.size() : endPart.indexOf(u' ')));
        if (!start || !end || *end <= *start) {
            if (skipped)
                skipped->append(int(timing + 1));
            continue;
        }
        if (cues.size() >= MAX_CUES)
            break;
        QStringList body;
        for (qsizetype i = timing + 1; i < at; ++i)
            body << plainText(lines.at(i)).trimmed();
        cues.append({*start, *end, body.join(u'\n')});
    }
    if (error)
        error->clear();
    return cues;
}

QString WebVtt::textAt(const QList<Cue> &cues, double seconds)
{
    QStringList shown;
    for (const Cue &cue : cues) {
        if (cue.start <= seconds && seconds < cue.end && !cue.text.isEmpty())
            shown << cue.text;
    }
    return shown.join(u'\n');
}

QString WebVtt::captionPath(const QString &mediaPath)
{
    if (mediaPath.isEmpty())
        return {};
    const qsizetype slash = mediaPath.lastIndexOf(u'/');
    const qsizetype dot = mediaPath.lastIndexOf(u'.');
    const QString stem = dot > slash ? mediaPath.left(dot) : mediaPath;
    return stem + QStringLiteral(".vtt");
}

} // namespace media

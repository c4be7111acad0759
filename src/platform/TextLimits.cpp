#include "platform/TextLimits.h"

namespace platform {

namespace {

// The longest entity the cut looks back for ("&thetasym;" and the like).
constexpr qsizetype LONGEST_ENTITY = 12;

bool startsElement(const QString &html, qsizetype at, QLatin1StringView name)
{
    return html.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QString TextLimits::cut(const QString &text, bool markup)
{
    if (text.size() <= MAX_LENGTH)
        return text;
    qsizetype end = MAX_LENGTH;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    if (markup) {
        // Inside a tag when the last "<" before the cut is not closed before it.
        const qsizetype open = text.lastIndexOf(u'<', end - 1);
        if (open >= 0 && text.indexOf(u'>', open) >= end)
            end = open;
        const qsizetype amp = text.lastIndexOf(u'&', end - 1);
        if (amp >= 0 && end - amp <= LONGEST_ENTITY && text.indexOf(u';', amp) >= end)
            end = amp;
    }
    return text.left(end);
}

QString TextLimits::breakLongRuns(const QString &html, bool *changed)
{
    if (changed)
        *changed = false;
    if (html.size() <= MAX_RUN)
        return html;
    QString out;
    int run = 0;
    bool inserted = false;
    qsizetype i = 0;
    const qsizetype size = html.size();
    out.reserve(size + size / MAX_RUN);
    while (i < size) {
        const QChar c = html.at(i);
        if (c == u'<') {
            // A style sheet or the document's head is no text: it is passed over whole.
            qsizetype close = html.indexOf(u'>', i);
            for (const QLatin1StringView name :
                 {QLatin1StringView("style"), QLatin1StringView("head")}) {
                if (close >= 0 && startsElement(html, i, name)) {
                    const qsizetype end
                        = html.indexOf(QLatin1String("</") + name, close, Qt::CaseInsensitive);
                    close = end < 0 ? -1 : html.indexOf(u'>', end);
                    break;
                }
            }
            const qsizetype next = close < 0 ? size : close + 1;
            out += QStringView(html).mid(i, next - i);
            i = next;
            continue;
        }
        qsizetype next = i + 1;
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i);
            if (semicolon > i && semicolon - i <= LONGEST_ENTITY)
                next = semicolon + 1;
        } else if (c.isHighSurrogate() && next < size && html.at(next).isLowSurrogate()) {
            ++next;
        }
        // A no-break space (U+00A0, "&nbsp;") is no place to break: it counts as a letter.
        if (c != QChar::Nbsp && (c.isSpace() || c == QChar(BREAK))) {
            run = 0;
        } else if (++run > MAX_RUN && (run - MAX_RUN) % BREAK_EVERY == 1) {
            out += QChar(BREAK);
            inserted = true;
        }
        out += QStringView(html).mid(i, next - i);
        i = next;
    }
    if (changed)
        *changed = inserted;
    return out;
}

} // namespace platform

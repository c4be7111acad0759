#include "JsonWriter.h"

#include <QLocale>

#include <cmath>

void JsonWriter::item()
{
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_levels.empty())
        return;
    Level &level = _levels.back();
    if (level.count++ > 0)
        _out += level.layout == Layout::Inline ? ", " : ",";
    if (level.layout == Layout::Block)
        _out += '\n' + QByteArray(qsizetype(_levels.size()) * 2, ' ');
}

void JsonWriter::open(char bracket, Layout layout)
{
    item();
    // Inside a one-line container everything stays on that line.
    if (!_levels.empty() && _levels.back().layout == Layout::Inline)
        layout = Layout::Inline;
    _out += bracket;
    _levels.push_back({layout});
}

void JsonWriter::close(char bracket)
{
    const Level level = _levels.back();
    _levels.pop_back();
    if (level.layout == Layout::Block && level.count > 0)
        _out += '\n' + QByteArray(qsizetype(_levels.size()) * 2, ' ');
    _out += bracket;
}

JsonWriter &JsonWriter::key(const char *name)
{
    item();
    writeString(QString::fromUtf8(name));
    _out += ": ";
    _afterKey = true;
    return *this;
}

void JsonWriter::null()
{
    item();
    _out += "null";
}

void JsonWriter::value(bool flag)
{
    item();
    _out += flag ? "true" : "false";
}

void JsonWriter::value(qint64 number)
{
    item();
    _out += QByteArray::number(number);
}

void JsonWriter::value(double number)
{
    item();
    if (std::isfinite(number))
        _out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    else
        _out += "null";
}

void JsonWriter::value(const QString &text)
{
    item();
    writeString(text);
}

void JsonWriter::value(const std::optional<QString> &text)
{
    if (text)
        value(*text);
    else
        null();
}

void JsonWriter::writeString(const QString &text)
{
    _out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            _out += "\\\"";
            break;
        case '\\':
            _out += "\\\\";
            break;
        case '\n':
            _out += "\\n";
            break;
        case '\r':
            _out += "\\r";
            break;
        case '\t':
            _out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                _out += "\\u00" + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                _out += c;
        }
    }
    _out += '"';
}

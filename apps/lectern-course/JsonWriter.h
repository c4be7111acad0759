#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Writes JSON as it goes, members in the order written, so the output reads in the order the
// tool documents. Containers opened `Inline` print on one line, `Block` ones one item a line.
class JsonWriter
{
public:
    enum class Layout { Block, Inline };

    void beginObject(Layout layout = Layout::Block) { open('{', layout); }
    void endObject() { close('}'); }
    void beginArray(Layout layout = Layout::Block) { open('[', layout); }
    void endArray() { close(']'); }

    // The member name of the next value (inside an object).
    JsonWriter &key(const char *name);

    void null();
    void value(bool flag);
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(quint32 number) { value(qint64(number)); }
    // NaN and infinities have no JSON form and are written as null.
    void value(double number);
    void value(const QString &text);
    void value(const char *text) { value(QString::fromUtf8(text)); }
    void value(const std::optional<QString> &text);

    // The text written, ending in a line break.
    QByteArray result() const { return _out + '\n'; }

private:
    struct Level
    {
        Layout layout;
        int count = 0;
    };
    void open(char bracket, Layout layout);
    void close(char bracket);
    // Separator and indentation before an item; nothing right after a key.
    void item();
    void writeString(const QString &text);

    QByteArray _out;
    std::vector<Level> _levels;
    bool _afterKey = false;
};

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// A named persistent store of texts, numbers, flags and nested objects: one JSON file per store
// in the data folder. flush() writes the whole store atomically, so a crash or a power loss
// leaves either the old or the new file.
class LocalStore
{
public:
    // The store of that name, opened on first use and kept for the run.
    static LocalStore &open(const QString &name);
    // Where the store files live; the app data folder unless set (`--data-dir`).
    static void setDataDirectory(const QString &directory);
    static QString dataDirectory();
    // Forgets every open store (their unflushed changes are lost); for tests and a new data folder.
    static void closeAll();

    const QString &name() const { return _name; }
    QString filePath() const;

    QVariant value(const QString &key) const { return _data.value(key); }
    bool contains(const QString &key) const { return _data.contains(key); }
    void setValue(const QString &key, const QVariant &value) { _data.insert(key, value); }
    void remove(const QString &key) { _data.remove(key); }
    void clear() { _data.clear(); }
    const QVariantMap &data() const { return _data; }

    // Writes the store to disk. On failure returns false and lastError() says why; the values
    // stay in memory for the run.
    bool flush();
    const QString &lastError() const { return _lastError; }

    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

private:
    explicit LocalStore(const QString &name);
    void read();

    QString _name;
    QVariantMap _data;
    QString _lastError;
};

} // namespace platform

#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// A named persistent store of texts, numbers, flags and nested objects: one JSON file per store
// in the data folder. flush() writes the whole store atomically, so a crash, a power loss or a
// full disk leaves either the old or the new file.
class LocalStore
{
public:
    // The store of that name, opened on first use and kept for the run.
    static LocalStore &open(const QString &name);
    // Where the store files live; the app data folder unless set (`--data-dir`).
    static void setDataDirectory(const QString &directory);
    static QString dataDirectory();
    // Keeps the data folder of this moment for the rest of the run: the app data folder follows
    // the program's name, which course code may change (Qt.application.name).
    static void keepDataDirectory();
    // Forgets every open store (their unflushed changes are lost); for tests and a new data folder.
    static void closeAll();
    // Takes the data folder for this process for as long as it runs, so that a second program
    // on the same stores (a second room) cannot write its older copy over the first one's. False,
    // with error saying who holds it, when another live process does. A holder that died leaves
    // nothing in the way.
    static bool claimDataDirectory(QString *error);

    const QString &name() const { return _name; }
    QString filePath() const;

    QVariant value(const QString &key) const { return _data.value(key); }
    bool contains(const QString &key) const { return _data.contains(key); }
    void setValue(const QString &key, const QVariant &value) { _data.insert(key, value); }
    void remove(const QString &key) { _data.remove(key); }
    void clear() { _data.clear(); }
    const QVariantMap &data() const { return _data; }

    // Writes the store to disk. On failure (a full disk, a folder that cannot be written)
    // returns false and lastError() says why; the file on disk stays as it was and the values
    // stay in memory, so the next flush tries again.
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
    bool _failing = false;
};

} // namespace platform

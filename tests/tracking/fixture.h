#pragma once

#include "RecordingBackend.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Each test gets a fresh data folder, no back-end, no variables model and no page.
class TrackingFixture
{
public:
    TrackingFixture();
    ~TrackingFixture();

    QString dataDir() const { return _dir.path(); }
    QString storeFile() const;
    // Writes the store file "room" by hand, as a learner's editor might.
    void writeStoreFile(const QByteArray &contents) const;
    QJsonObject readStoreFile() const;

    // Debug lines written since the fixture was set up.
    static QStringList &log();

private:
    QTemporaryDir _dir;
};

int runFacadeTests(int argc, char **argv);
int runSharedObjectTests(int argc, char **argv);
int runVariablesTests(int argc, char **argv);
int runApiTests(int argc, char **argv);
int runJavascriptTests(int argc, char **argv);
// The second process of the persistence test: reads everything back from dataDir and prints it.
int runPersistenceChild(const QString &dataDir);

#pragma once

#include "tracking/SCORMBase.h"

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

// A back-end that records what the facade asks of it.
class RecordingBackend : public tracking::SCORMBase
{
public:
    QStringList calls;
    QHash<QString, double> variables;
    std::optional<QString> location;
    std::optional<QString> status;

    void load() override { calls << QStringLiteral("load"); }
    bool loaded() const override { return true; }
    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &v) override { calls << QStringLiteral("setLastAccess:") + v; }
    double getVariable(const QString &name) override
    {
        return variables.value(name, std::numeric_limits<double>::quiet_NaN());
    }
    void setVariable(const QString &name, double value) override
    {
        calls << QStringLiteral("setVariable:%1=%2").arg(name).arg(value);
    }
    std::optional<QString> lessonStatus() override { return status; }
    void setLessonStatus(const QString &v) override
    {
        calls << QStringLiteral("setLessonStatus:") + v;
    }
    std::optional<QString> lessonLocation() override { return location; }
    void setLessonLocation(const QString &v) override
    {
        calls << QStringLiteral("setLessonLocation:") + v;
    }
    std::optional<QString> newLessonLocation() override { return std::nullopt; }
    void setNewLessonLocation(const QString &v) override
    {
        calls << QStringLiteral("setNewLessonLocation:") + v;
    }
    qint32 score() override { return 0; }
    void setScore(qint32 v) override { calls << QStringLiteral("setScore:%1").arg(v); }
    void submitAssessment() override { calls << QStringLiteral("submitAssessment"); }
    void callInteraction(const QString &r) override
    {
        calls << QStringLiteral("callInteraction:") + r;
    }
    void commit(Callback) override { calls << QStringLiteral("commit"); }
    QString name() const override { return QStringLiteral("RecordingBackend"); }
};

int runFacadeTests(int argc, char **argv);
int runSharedObjectTests(int argc, char **argv);
int runVariablesTests(int argc, char **argv);
int runApiTests(int argc, char **argv);
int runJavascriptTests(int argc, char **argv);
// The second process of the persistence test: reads everything back from dataDir and prints it.
int runPersistenceChild(const QString &dataDir);

/*
 * Stands in for a tracking back-end in tests by logging calls in order and answering reads from
 * public members. Most writes do not feed the reads: only a status or a score written here is read
 * back. Nothing is stored outside the object, so each instance starts empty.
 */
#pragma once

#include "tracking/SCORMBase.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <limits>
#include <optional>

// A tracking back-end that keeps what it is sent: every write as "operation:value" in calls,
// and apart the interaction records, scores, submits and commits. What it reads back the test
// sets: variables, location and status (a status written is kept too).
class RecordingBackend : public tracking::SCORMBase
{
public:
    QStringList calls;
    QStringList interactions;
    QList<qint32> scores;
    int submits = 0;
    int commits = 0;
    QHash<QString, double> variables;
    std::optional<QString> location;
    std::optional<QString> status;

    void load() override { calls << QStringLiteral("load"); }
    // True from the start, whether or not load() was called.
    bool loaded() const override { return true; }
    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &v) override { calls << QStringLiteral("setLastAccess:") + v; }
    double getVariable(const QString &name) override
    {
        // A variable the test has not set reads as NaN, which differs from a stored 0.
        return variables.value(name, std::numeric_limits<double>::quiet_NaN());
    }
    // Only logged, as in "setVariable:x=0.5"; variables keeps what the test put there.
    void setVariable(const QString &name, double value) override
    {
        calls << QStringLiteral("setVariable:%1=%2").arg(name).arg(value);
    }
    std::optional<QString> lessonStatus() override { return status; }
    void setLessonStatus(const QString &v) override
    {
        calls << QStringLiteral("setLessonStatus:") + v;
        status = v;
    }
    std::optional<QString> lessonLocation() override { return location; }
    void setLessonLocation(const QString &v) override
    {
        // location is left alone, so lessonLocation() still returns the test's value.
        calls << QStringLiteral("setLessonLocation:") + v;
    }
    std::optional<QString> newLessonLocation() override { return std::nullopt; }
    void setNewLessonLocation(const QString &v) override
    {
        calls << QStringLiteral("setNewLessonLocation:") + v;
    }
    // The latest score written, or 0 before the first.
    qint32 score() override { return scores.isEmpty() ? 0 : scores.last(); }
    void setScore(qint32 v) override
    {
        calls << QStringLiteral("setScore:%1").arg(v);
        scores << v;
    }
    void submitAssessment() override
    {
        calls << QStringLiteral("submitAssessment");
        ++submits;
    }
    void callInteraction(const QString &r) override
    {
        calls << QStringLiteral("callInteraction:") + r;
        interactions << r;
    }
    // The callback is not called; a test sees the commit in calls and in the counter.
    void commit(Callback) override
    {
        calls << QStringLiteral("commit");
        ++commits;
    }
    QString name() const override { return QStringLiteral("RecordingBackend"); }
};

#pragma once

#include "RoomHarness.h"

#include "room/Room.h"

#include "tracking/SCORMBase.h"

#include <QStringList>

#include <functional>

namespace platform {
class MovieClip;
class View;
} // namespace platform

// A tracking back-end that keeps what the templates send: interaction records and submits.
class RecordingBackend : public tracking::SCORMBase
{
public:
    QStringList interactions;
    int submits = 0;

    void load() override { }
    bool loaded() const override { return true; }
    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &) override { }
    double getVariable(const QString &) override { return qQNaN(); }
    void setVariable(const QString &, double) override { }
    std::optional<QString> lessonStatus() override { return _status; }
    void setLessonStatus(const QString &value) override { _status = value; }
    std::optional<QString> lessonLocation() override { return std::nullopt; }
    void setLessonLocation(const QString &) override { }
    std::optional<QString> newLessonLocation() override { return std::nullopt; }
    void setNewLessonLocation(const QString &) override { }
    qint32 score() override { return 0; }
    void setScore(qint32) override { }
    void submitAssessment() override { ++submits; }
    void callInteraction(const QString &record) override { interactions << record; }
    void commit(Callback) override { }
    QString name() const override { return QStringLiteral("RecordingBackend"); }

private:
    std::optional<QString> _status;
};

// Copies a folder of held-out test movies (tests/fixtures/<folder>) into the course, under `to`.
void copyFixture(RoomHarness &harness, const QString &folder, const QString &to);

// One frame tick (or more) of the content movies, with what they make due.
void tick(RoomHarness &harness, int frames = 1);
// Frame ticks until `done` holds: how many it took, or -1 after `limit`.
int ticksUntil(RoomHarness &harness, const std::function<bool()> &done, int limit = 80);

// A pointer action on a view, as the learner's pointer would raise it.
void click(platform::View *view);
void rollOver(platform::View *view);

// The present direct child of a movie with that name, as a view.
platform::View *part(const platform::MovieClip *movie, const QString &name);

#pragma once

#include "common/signals/SCORMSignalSet.h"

#include <QString>

#include <functional>
#include <optional>

namespace tracking {

// What every tracking back-end offers the facade. A read that answers std::nullopt means the
// value is absent (never stored, or not kept by this back-end), which is not the same as empty.
class SCORMInterface
{
public:
    using Callback = std::function<void()>;

    virtual ~SCORMInterface() = default;

    // Obtains the tracked values; the end is announced through signalSet().loaded().
    virtual void load() = 0;
    // True once a load has finished (or when the back-end needs none).
    virtual bool loaded() const = 0;

    virtual std::optional<QString> lastAccess() = 0;
    virtual void setLastAccess(const QString &value) = 0;

    // NaN when the variable has no value.
    virtual double getVariable(const QString &name) = 0;
    virtual void setVariable(const QString &name, double value) = 0;

    virtual std::optional<QString> lessonStatus() = 0;
    virtual void setLessonStatus(const QString &value) = 0;

    virtual std::optional<QString> lessonLocation() = 0;
    virtual void setLessonLocation(const QString &value) = 0;

    virtual std::optional<QString> newLessonLocation() = 0;
    virtual void setNewLessonLocation(const QString &value) = 0;

    virtual qint32 score() = 0;
    virtual void setScore(qint32 value) = 0;
    // The score the learner's record holds (or will, once what is pending is sent), when the
    // back-end knows it; the quiz keeps a passing result from being lowered by a later attempt.
    virtual std::optional<qint32> storedScore() { return std::nullopt; }
    // The learner's name as the back-end was told it (SCORM's cmi.core.student_name), when it
    // was.
    virtual std::optional<QString> learnerName() const { return std::nullopt; }

    virtual void submitAssessment() = 0;
    virtual void callInteraction(const QString &record) = 0;
    // Pushes pending values. Only a back-end with an exchange to wait for runs the callback.
    virtual void commit(Callback callback) = 0;

    // The back-end's own signals; the same set on every call.
    virtual common::SCORMSignalSet &signalSet() = 0;
    // The server back-end's tracking address; empty for the others.
    virtual QString apiUrl() const { return {}; }
    // Gives the server back-end a new address, which makes it reload; the others ignore it.
    virtual void setApiUrl(const QString &url) { Q_UNUSED(url) }
    // Tells the server back-end who is signed in now (the host's learner key); the others
    // ignore it.
    virtual void setLearner(const QString &learner) { Q_UNUSED(learner) }
    // Whether the offline-data indicator is to be shown (see SCORMSignalSet::offlineData).
    virtual bool isOfflineDataShown() const { return false; }
    // Whether the server's last word on the session was a refusal (see
    // SCORMSignalSet::sessionRefused).
    virtual bool isSessionRefused() const { return false; }
    // Whether values are recorded that the server has not received yet.
    virtual bool hasPendingData() const { return false; }
    // Whether an exchange with the server is under way or waiting to start.
    virtual bool isExchanging() const { return false; }

    // The back-end's class name, for logs and the room's state dump ("SCORMSharedObject").
    virtual QString name() const = 0;
};

} // namespace tracking

#pragma once

#include "tracking/SCORMBase.h"

namespace platform {
class LocalStore;
}

namespace tracking {

// The back-end for a room with neither a tracking server nor an embedding page: the position and
// the course variables live in the device's local store "room", so the course resumes where it
// was left. Status, score, last access and interactions are not kept; nobody would receive them.
class SCORMSharedObject : public SCORMBase
{
public:
    static inline const QString SO_NAME = QStringLiteral("room");
    static inline const QString LESSON_LOCATION_KEY = QStringLiteral("lessonLocation");
    static inline const QString NEW_LESSON_LOCATION_KEY = QStringLiteral("newLessonLocation");

    SCORMSharedObject();

    // Opens the store (created empty when missing) and announces loaded(true) within the call.
    void load() override;
    bool loaded() const override { return _loaded; }

    std::optional<QString> lastAccess() override { return std::nullopt; }
    void setLastAccess(const QString &) override { }

    // The value under the key `name`: a stored number as it is, a stored text by its leading
    // number ("12abc" reads 12), anything else NaN.
    double getVariable(const QString &name) override;
    void setVariable(const QString &name, double value) override;

    std::optional<QString> lessonStatus() override { return std::nullopt; }
    void setLessonStatus(const QString &) override { }

    std::optional<QString> lessonLocation() override;
    void setLessonLocation(const QString &value) override;
    std::optional<QString> newLessonLocation() override;
    void setNewLessonLocation(const QString &value) override;

    qint32 score() override { return 0; }
    void setScore(qint32) override { }

    void submitAssessment() override { }
    void callInteraction(const QString &) override { }
    void commit(Callback) override { }

    QString name() const override { return QStringLiteral("SCORMSharedObject"); }

private:
    // The open store. Reached before load() only by a caller outside the contract; it then
    // opens the store too, so that nothing written is lost.
    platform::LocalStore &store();
    std::optional<QString> text(const QString &key);
    void write(const QString &key, const QVariant &value);

    platform::LocalStore *_store = nullptr;
    bool _loaded = false;
};

} // namespace tracking

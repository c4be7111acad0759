#pragma once

#include "tracking/SCORMBase.h"

#include <QVariant>

#include <memory>

namespace tracking {

// The back-end for a room inside a web page of a learning-management system: every operation is
// one call of the page's dispatcher function, with a command named after the SCORM 1.2 run-time
// functions or the page's own. Nothing is kept here: reads ask the page, writes go to it at once.
//
// A page reached over a connection is ready only once it has sent its values, so load()
// announces loaded when they are in (false when the page never came); the page's bridge keeps
// the writes it could not deliver and tells when they wait, which shows the offline notice.
class SCORMJavascript : public SCORMBase
{
public:
    static inline const QString JS_FS_COMMAND = QStringLiteral("voruride20_DoFSCommand");
    static inline const QString JS_CHECK = QStringLiteral("APIOK");
    static inline const QString JS_GETTER = QStringLiteral("LMSGetValue");
    static inline const QString JS_SETTER = QStringLiteral("LMSSetValue");
    static inline const QString JS_COMMIT = QStringLiteral("LMSCommit");
    static inline const QString JS_SET_STATUS = QStringLiteral("MM_cmiSetLessonStatus");
    static inline const QString JS_SET_LOCATION = QStringLiteral("CMISetLocation");
    static inline const QString JS_SUBMIT = QStringLiteral("top.submitAssessment");
    static inline const QString JS_INTERACTION = QStringLiteral("MM_cmiSendInteractionInfo");
    static inline const QString JS_SCORE = QStringLiteral("MM_cmiSendScore");

    SCORMJavascript();
    ~SCORMJavascript() override;

    // Whether the embedding page answers the availability command with a non-empty text, a
    // number other than 0, true or an object. False outside a page.
    static bool available();

    void load() override;
    // True, as a page in the process always is; a page over a connection once its values are in.
    bool loaded() const override;

    std::optional<QString> lastAccess() override;
    void setLastAccess(const QString &value) override;
    // The page's value as a number (see toNumber): an empty text reads 0, no value NaN.
    double getVariable(const QString &name) override;
    void setVariable(const QString &name, double value) override;
    std::optional<QString> lessonStatus() override;
    // Sends the first letter of the status, then commits; also when the status is unchanged.
    void setLessonStatus(const QString &value) override;
    std::optional<QString> lessonLocation() override;
    void setLessonLocation(const QString &value) override;
    std::optional<QString> newLessonLocation() override;
    void setNewLessonLocation(const QString &value) override;
    // The page keeps the score; it reads 0 here.
    qint32 score() override { return 0; }
    void setScore(qint32 value) override;
    // The page's submit, then the status "passed".
    void submitAssessment() override;
    void callInteraction(const QString &record) override;
    // The page's commit; the callback is not run.
    void commit(Callback callback) override;

    bool isOfflineDataShown() const override;
    bool hasPendingData() const override;
    bool isExchanging() const override;

    QString name() const override { return QStringLiteral("SCORMJavascript"); }

    // One command to the page: the dispatcher with exactly three arguments, an unused one
    // absent. Absent when there is no page.
    static QVariant command(const QString &name, const QVariant &first = {});
    // The text form of a page's answer; absent for no value (or null, or an object).
    static std::optional<QString> toText(const QVariant &answer);

private:
    std::optional<QString> get(const QString &element);
    void set(const QString &element, const QString &value);

    // Cleared when the back-end goes, so a page that becomes ready later finds nobody.
    std::shared_ptr<SCORMJavascript *> _self;
};

} // namespace tracking

#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace platform {
class HttpLoader;
}

namespace shell {

// The request of the learner's course list ("mycourses"): one at a time, given up after
// TIME_LIMIT in all (a server that stalls, at first or in the middle of its answer, ends like
// one that fails) and when the answer passes MAX_ANSWER. The answer is the list when it is a
// JSON array; anything else fails.
class CoursesRequest : public QObject
{
    Q_OBJECT
public:
    static constexpr int TIME_LIMIT = 30000;
    static constexpr qint64 MAX_ANSWER = 16 << 20;

    explicit CoursesRequest(QObject *parent = nullptr);
    ~CoursesRequest() override;

    // The course list address (set by State).
    std::function<QUrl()> address;

    // Sends the request; one under way is dropped first.
    void load();
    // Drops the request under way: nothing is announced for it.
    void cancel();
    bool isLoading() const { return _loader != nullptr; }
    // The last request failed as the server does for a session it no longer knows: a redirect
    // (to its sign-in page), 401 or 403.
    bool sessionRefused() const { return _sessionRefused; }

    // Reads an answer's body: the list, or why it is none.
    static bool parse(const QByteArray &body, QVariantList *list, QString *why);

Q_SIGNALS:
    void loaded(const QVariantList &list);
    void failed(const QString &why);

private:
    void finish(bool ok, const QVariantList &list, const QString &why);

    platform::HttpLoader *_loader = nullptr;
    platform::Clock::TimerId _limit = 0;
    int _httpStatus = 0;
    bool _sessionRefused = false;
};

} // namespace shell

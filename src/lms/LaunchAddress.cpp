/*
 * Reads a launch address into its parts, checks them and writes them back as text. Parsing passes
 * the filled values through the same check that values given one by one go through, so both keep
 * the same rules. Every failure puts its reason in *error, so the pointer must not be null.
 */
#include "lms/LaunchAddress.h"

#include <QHostAddress>
#include <QUrlQuery>

namespace lms {

namespace {

constexpr int MIN_TOKEN_LENGTH = 16;

bool isOrigin(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
        && !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && url.userInfo().isEmpty();
}

} // namespace

std::optional<LaunchAddress> LaunchAddress::parse(const QString &address, QString *error)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != SCHEME) {
        *error = QStringLiteral("not a %1: address").arg(SCHEME);
        return std::nullopt;
    }
    const QUrlQuery query(url);
    LaunchAddress launch;
    launch.page = QUrl(query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded));
    launch.token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    launch.origin = query.queryItemValue(QStringLiteral("origin"), QUrl::FullyDecoded);
    launch.learner = query.queryItemValue(QStringLiteral("learner"), QUrl::FullyDecoded);
    const QString course = query.queryItemValue(QStringLiteral("course"), QUrl::FullyDecoded);
    // Without a course the URL stays empty, which check accepts.
    if (!course.isEmpty())
        launch.course = QUrl(course);
    if (!launch.check(error))
        return std::nullopt;
    return launch;
}

bool LaunchAddress::check(QString *error) const
{
    // QHostAddress reads literal addresses only, so a host written "localhost" gives a null
    // address and fails here. port() is -1 when the URL names none, hence the test for a positive
    // number.
    const QHostAddress host(page.host());
    if (page.scheme() != u"ws" || !host.isLoopback() || page.port() <= 0) {
        *error = QStringLiteral("the page address must be ws://127.0.0.1:PORT");
        return false;
    }
    if (token.size() < MIN_TOKEN_LENGTH) {
        *error = QStringLiteral("the page token must have at least %1 characters")
                     .arg(MIN_TOKEN_LENGTH);
        return false;
    }
    if (!isOrigin(origin)) {
        *error = QStringLiteral("the page origin must be an http(s) origin, such as "
                                "https://lms.example.com");
        return false;
    }
    if (!course.isEmpty() && course.scheme() != u"http" && course.scheme() != u"https") {
        *error = QStringLiteral("the course address must be http(s)");
        return false;
    }
    return true;
}

QString LaunchAddress::toString() const
{
    // Each value is percent-encoded before it joins the query: a course address with its own "&"
    // would otherwise end early when parse splits the items.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"),
                       QString::fromLatin1(QUrl::toPercentEncoding(page.toString())));
    query.addQueryItem(QStringLiteral("token"),
                       QString::fromLatin1(QUrl::toPercentEncoding(token)));
    query.addQueryItem(QStringLiteral("origin"),
                       QString::fromLatin1(QUrl::toPercentEncoding(origin)));
    // Empty optional values are left out, and parse reads a missing item as empty again.
    if (!learner.isEmpty())
        query.addQueryItem(QStringLiteral("learner"),
                           QString::fromLatin1(QUrl::toPercentEncoding(learner)));
    if (!course.isEmpty())
        query.addQueryItem(QStringLiteral("course"),
                           QString::fromLatin1(QUrl::toPercentEncoding(course.toString())));
    return SCHEME + QStringLiteral(":open?") + query.toString(QUrl::FullyEncoded);
}

} // namespace lms

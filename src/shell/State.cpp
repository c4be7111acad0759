/*
 * Reads the app configuration and keeps the view, the course list and the project URL in step with
 * the login. The constructor connects the signals of LoginState and CoursesRequest to the private
 * handlers, which do most of the work. A course request refused its session goes from
 * onCoursesFailed() through a new login to onLoginComplete(), which asks once more. Values are
 * stored before their signal is dispatched, so listeners read the new state, and the setters stay
 * silent when nothing changes.
 */
#include "shell/State.h"
#include "shell/Addresses.h"
#include "shell/CoursesRequest.h"
#include "shell/Log.h"
#include "shell/LoginState.h"

#include "common/utils/trim.h"
#include "platform/Log.h"

#include "BuildSettings.h"

#include <pugixml.hpp>

namespace shell {

namespace {

// One host for the whole process, set from the build at first use. A project URL already put
// together keeps the host it was made with.
QString &defaultHostSlot()
{
    static QString host = QString::fromUtf8(build::DEFAULT_HOST);
    return host;
}

// A missing child reads as an empty string, because pugixml's null nodes give empty text, so
// callers cannot tell absent from blank.
QString textOf(const pugi::xml_node &node, const char *name)
{
    return common::trim(QString::fromUtf8(node.child(name).text().get()));
}

// `is_public`: absent is public; otherwise the integer the text begins with, when it is there
// and not 0.
bool readPublic(const pugi::xml_node &root)
{
    const pugi::xml_node node = root.child("is_public");
    if (!node)
        return true;
    const QString text = common::trim(QString::fromUtf8(node.text().get()));
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool nonZero = false;
    const qsizetype digitsFrom = i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        nonZero = nonZero || text[i] != u'0';
    // "12abc" gives true from its leading 12. "-0" gives false, and so does "yes", which has no
    // digits at all.
    return i > digitsFrom && nonZero;
}

} // namespace

QString State::defaultHost()
{
    return defaultHostSlot();
}

void State::setDefaultHost(const QString &host)
{
    defaultHostSlot() = common::trim(host, QStringLiteral("/"));
}

QString State::DEFAULT_URL()
{
    return defaultHost() + QStringLiteral("/hosting/");
}

State::State()
    : _coursesRequest(std::make_unique<CoursesRequest>())
    , _login(std::make_unique<LoginState>())
{
    // Reads _projectUrl when called, not when connected, so a project URL that arrives later is
    // used.
    _login->loginUrl = [this] {
        return QUrl(Addresses::loginUrl(_projectUrl));
    };
    _login->signalSet().changeUserUrl().add([this] { onChangeUserUrl(); });
    _login->signalSet().changeStatus().add([this] { onChangeStatus(); });
    // A confirmed logout takes the learner's list with it, and the answer still to come.
    _login->signalSet().confirmLogout().add([this](bool confirmed) {
        if (confirmed)
            forgetCourses();
    });
    _coursesRequest->address = [this] {
        return QUrl(Addresses::coursesUrl(_projectUrl, _login->sessionId()));
    };
    QObject::connect(_coursesRequest.get(), &CoursesRequest::loaded,
                     [this](const QVariantList &list) { onCoursesResponse(list); });
    QObject::connect(_coursesRequest.get(), &CoursesRequest::failed, [this] { onCoursesFailed(); });
    _login->signalSet().loginComplete().add([this](bool success) { onLoginComplete(success); });
}

State::~State() = default;

QString State::onXMLComplete(const QByteArray &xml)
{
    if (xml.trimmed().isEmpty())
        return QStringLiteral("the file is empty");
    pugi::xml_document document;
    const pugi::xml_parse_result parsed
        = document.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default);
    if (!parsed)
        return QStringLiteral("not well-formed XML (%1 at byte %2)")
            .arg(QString::fromUtf8(parsed.description()))
            .arg(parsed.offset);
    // pugixml accepts several top-level elements and document_element() would simply take the
    // first, so they are counted here.
    int roots = 0;
    for (const pugi::xml_node &node : document.children())
        roots += node.type() == pugi::node_element ? 1 : 0;
    if (roots != 1)
        return roots == 0
            ? QStringLiteral("no root element")
            : QStringLiteral("%1 root elements, where one `app` is expected").arg(roots);
    const pugi::xml_node root = document.document_element();
    if (qstrcmp(root.name(), "app") != 0)
        return QStringLiteral("the root element is `%1`, not `app`")
            .arg(QString::fromUtf8(root.name()));

    QMap<QString, AppEntry> apps;
    for (const pugi::xml_node &app : root.child("apps").children("app")) {
        // An entry without an id is skipped, and of two entries with the same id the later one
        // replaces the earlier.
        const QString id = textOf(app, "id");
        if (!id.isEmpty())
            apps.insert(id, AppEntry {textOf(app, "name")});
    }
    const QString courseId = textOf(root, "id");
    if (courseId.isEmpty())
        return QStringLiteral("the root `id` is missing or empty");
    if (!apps.contains(courseId))
        return QStringLiteral("the root `id` %1 has no entry in `apps`").arg(courseId);

    // Members change only from here on, after every check has passed, so a refused document leaves
    // the former configuration whole. "load" comes last, when all the values are in place.
    _apps = apps;
    _courseId = courseId;
    _courseTitle = apps.value(courseId).title;
    _projectUrl
        = common::trim(QString::fromUtf8(root.child("url").text().get()), QStringLiteral("/"));
    // Decides who owns the project URL: with a configured one onChangeUserUrl() does nothing,
    // otherwise it fills the URL from the login.
    _projectUrlConfigured = !_projectUrl.isEmpty();
    _public = readPublic(root);
    _signals.load().dispatch();
    return {};
}

void State::onCoursesResponse(const QVariantList &list)
{
    _courses = list;
    // The owner is stored with the list so that onChangeStatus() can tell when a different e-mail
    // has signed in.
    _coursesOwner = _login->email();
    setCoursesStatus(COURSES_LOADED);
}

void State::requestCourses()
{
    // Each request made from outside gets a fresh allowance of one renewal. The repeat in
    // onLoginComplete() calls load() directly, so it does not renew the allowance and cannot loop.
    _coursesRenewing = false;
    _coursesRenewed = false;
    _coursesRequest->load();
}

void State::onCoursesFailed()
{
    // A session the server no longer knows (it expired while the app was open): sign in again
    // with the stored login, then ask again. Without a stored password, or a second time, the
    // alert offers the retry.
    if (_coursesRequest->sessionRefused() && !_coursesRenewed) {
        _coursesRenewed = true;
        _login->verify();
        // With no login in progress after verify() there is no later answer to wait for, so the
        // status becomes an error. A login that ended inside verify() is ignored by
        // onLoginComplete(), since _coursesRenewing is set only below.
        if (_login->inProgress()) {
            platform::logDebug(lcShell(), QStringLiteral("CoursesDatagrid"),
                               QStringLiteral("onCoursesResponse"),
                               QStringLiteral("the session was refused: signing in again"));
            _coursesRenewing = true;
            return;
        }
    }
    setCoursesStatus(COURSES_ERROR);
}

void State::onLoginComplete(bool success)
{
    // The exchange clears the flag whatever the outcome, so one renewal is answered once and
    // logins started for other reasons pass by. If the status is no longer COURSES_LOADING, nobody
    // is waiting for the list.
    if (!std::exchange(_coursesRenewing, false) || _coursesStatus != COURSES_LOADING)
        return;
    if (success && _login->status() == LoginState::VERIFIED)
        _coursesRequest->load();
    else
        setCoursesStatus(COURSES_ERROR);
}

void State::forgetCourses()
{
    // Cleared first, so a login still running for the old request cannot ask for the list again.
    _coursesRenewing = false;
    _coursesRequest->cancel();
    _courses.clear();
    _coursesOwner.clear();
    // Not "loading" any more, so the next showing of the list asks again.
    setCoursesStatus(0);
}

QString State::apiUrl() const
{
    return Addresses::apiUrl(_projectUrl);
}

void State::setView(const QString &view)
{
    if (view == _view)
        return;
    _view = view;
    _signals.changeView().dispatch();
}

void State::setCoursesStatus(int status)
{
    if (status == _coursesStatus)
        return;
    _coursesStatus = status;
    _signals.changeCoursesStatus().dispatch();
}

void State::setConnectionStatus(bool reachable)
{
    if (reachable == _connectionStatus)
        return;
    _connectionStatus = reachable;
    // Dispatched from the login's signal set, not from State's own, so listeners have to register
    // there.
    _login->signalSet().connectionStatus().dispatch(reachable);
}

void State::onChangeUserUrl()
{
    // A configured project URL is never replaced.
    if (_projectUrlConfigured)
        return;
    // A user URL of "demo/" gives the default host followed by "/hosting/demo".
    _projectUrl = DEFAULT_URL() + common::trim(_login->userUrl(), QStringLiteral("/"));
}

// The owner check runs before any change of view, so a list belonging to another e-mail is already
// gone when the login form's listeners are told.
void State::onChangeStatus()
{
    // The first view is chosen once the configuration is read (App's "load"); from then on a
    // login nobody holds, or one the server rejected, brings the login form.
    if (!_courses.isEmpty() && _login->email() != _coursesOwner)
        forgetCourses();
    if (_view.isEmpty())
        return;
    const int status = _login->status();
    if (status == LoginState::NOT_ATTEMPTED || status == LoginState::INVALID)
        setView(QString::fromLatin1(LOGIN_VIEW));
}

} // namespace shell

#include "Pages.h"

namespace hosting::Pages {

namespace {

QByteArray page(const QString &title, const QString &content)
{
    return (QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
            + title.toHtmlEscaped() + QStringLiteral("</title></head>\n<body><h1>")
            + title.toHtmlEscaped() + QStringLiteral("</h1>\n") + content
            + QStringLiteral("\n</body></html>\n"))
        .toUtf8();
}

QString paragraph(const QString &text)
{
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>\n");
}

} // namespace

QByteArray login(const QString &project)
{
    return page(QStringLiteral("Sign in"),
                paragraph(QStringLiteral("Your session for %1 has ended. Sign in again in the app "
                                         "to go on with your courses.")
                              .arg(project)));
}

QByteArray home()
{
    return page(QStringLiteral("Lectern hosting server"),
                paragraph(QStringLiteral("Projects are under their own paths.")));
}

QByteArray forgot(const QString &message)
{
    return page(QStringLiteral("Forgotten password"),
                paragraph(message)
                    + QStringLiteral("<form method=\"post\"><label>E-mail "
                                     "<input name=\"email\" type=\"email\"></label> "
                                     "<button>Send me a new password</button></form>"));
}

QByteArray changePassword(const QString &action, const QString &message)
{
    return page(QStringLiteral("Change password"),
                paragraph(message) + QStringLiteral("<form method=\"post\" action=\"")
                    + action.toHtmlEscaped()
                    + QStringLiteral("\">"
                                     "<p><label>Current password <input name=\"current\" "
                                     "type=\"password\"></label></p>"
                                     "<p><label>New password <input name=\"password\" "
                                     "type=\"password\"></label></p>"
                                     "<p><label>Repeat it <input name=\"confirm\" "
                                     "type=\"password\"></label></p>"
                                     "<button>Change password</button></form>"));
}

QByteArray passwordChanged()
{
    return page(
        QStringLiteral("Password changed"),
        paragraph(QStringLiteral("Your new password is in place. Sign in with it in the app.")));
}

QByteArray webPlayer(const QString &courseName)
{
    if (courseName.isEmpty())
        return page(QStringLiteral("No such course"),
                    paragraph(QStringLiteral("This project has no course at that address.")));
    return page(courseName,
                paragraph(QStringLiteral("This course plays in the browser on the provider's "
                                         "site. Sign in there to take it.")));
}

} // namespace hosting::Pages

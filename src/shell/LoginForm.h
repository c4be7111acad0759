#pragma once

#include "shell/NativeText.h"
#include "shell/ShellControl.h"

#include <QPointer>

namespace shell {

// The login form. Parts: the markers `username`, `password` and `url` (where the fields go;
// hidden), `project_url`, `not_registered`, `no_internet`, `login_btn`, `forget`, and the
// notice `missing` (a field left empty). The fields take their markers' names.
class Login : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Login(QQuickItem *parent = nullptr);

    static constexpr auto USERNAME_PLACEHOLDER = "Username/Email";
    static constexpr auto PASSWORD_PLACEHOLDER = "Password";
    static constexpr auto COMPANY_PLACEHOLDER = "Enter company";

    NativeText *usernameField() const { return _username; }
    NativeText *passwordField() const { return _password; }
    NativeText *companyField() const { return _company; }

    // The login button's action.
    void submit();

protected:
    void onShown() override;
    void onRemovedFromStage() override;

private:
    NativeText *makeField(const char *marker, const QString &placeholder);
    void placeFields();
    void onChangeStatus();
    void showMissing(const QString &text);

    QPointer<NativeText> _username;
    QPointer<NativeText> _password;
    QPointer<NativeText> _company;
};

// Opens the forgotten-password page of the project in the browser (nothing while no project
// address is known: the form then asks for the company).
class ForgetButton : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ForgetButton(QQuickItem *parent = nullptr);

Q_SIGNALS:
    // Before the page opens: the form stores the company typed so far.
    void aboutToOpen();

protected:
    void onTap() override;
};

} // namespace shell

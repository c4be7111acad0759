/*
 * Runs the login form: it lays native text fields over markers in the authored layout, checks what
 * was typed and hands it to LoginState. onShown builds the fields and connects everything; submit,
 * reached from the login button or a field's accepted signal, validates and starts the login. The
 * outcome comes back through LoginState's signals, which freeze and unfreeze the fields and move
 * on to the launch view. The company field exists only when no project address is configured, so
 * each use of it checks for null.
 */
#include "shell/LoginForm.h"
#include "shell/App.h"
#include "shell/LoginState.h"
#include "shell/NativeText.h"
#include "shell/State.h"

#include "platform/TextField.h"

namespace shell {

Login::Login(QQuickItem *parent)
    : ShellControl(parent)
{ }

// Gives null when the layout has no such marker; callers have to check before they use the field.
NativeText *Login::makeField(const char *marker, const QString &placeholder)
{
    QQuickItem *place = find(QLatin1String(marker));
    if (!place)
        return nullptr;
    // On the form itself, over the marker, which keeps its place in the layout.
    auto *field = new NativeText(1, this);
    // The field takes the marker's name, so that a path of names reaches the field.
    place->setObjectName(QLatin1String(marker) + QStringLiteral("_marker"));
    // Made transparent rather than invisible, since Qt Quick's positioners and layouts leave out
    // invisible items and the space would close up.
    place->setOpacity(0);
    field->setObjectName(QLatin1String(marker));
    // Copies the marker's place and width in the form's coordinates. A marker at (0, 10) in a
    // holder at (20, 100) directly on the form puts the field at (20, 110).
    const auto follow = [this, field, place] {
        field->setPosition(place->mapToItem(this, QPointF()));
        field->setFieldWidth(place->width());
    };
    follow();
    field->setFontFamily(QStringLiteral("Verdana"));
    field->setFontSize(20);
    field->setReturnKeyLabel(QStringLiteral("done"));
    field->setAutoCorrect(false);
    field->setBorderThickness(1);
    field->setBorderCornerSize(5);
    field->setBorderColor(QColor(0x9aa6ba));
    field->setColor(QColor(0x1d2b45));
    field->setPadding(5);
    field->setPlaceholder(placeholder);
    // The mapped position is a one-time result, not a binding, so it is worked out again on every
    // move or change of width.
    connect(place, &QQuickItem::xChanged, field, follow);
    connect(place, &QQuickItem::yChanged, field, follow);
    connect(place, &QQuickItem::widthChanged, field, follow);
    if (QQuickItem *holder = place->parentItem()) {
        // When the holder moves, the marker's own x and y stay the same and signal nothing, so the
        // holder is watched as well.
        connect(holder, &QQuickItem::xChanged, field, follow);
        connect(holder, &QQuickItem::yChanged, field, follow);
    }
    connect(field, &NativeText::accepted, this, &Login::submit);
    return field;
}

void Login::onShown()
{
    setPartVisible("missing", false);
    // Decides between the layouts below: a company field with the default address, or the "not
    // registered" note with the configured one.
    const bool companyField = !state().isProjectUrlConfigured();

    _username = makeField("username", QString::fromLatin1(USERNAME_PLACEHOLDER));
    if (_username) {
        _username->setSoftKeyboardType(QStringLiteral("email"));
        _username->setAutoCapitalize(false);
        // The stored e-mail, or nothing: the empty text clears the placeholder.
        _username->setText(login().email());
    }
    _password = makeField("password", QString::fromLatin1(PASSWORD_PLACEHOLDER));
    if (_password)
        _password->setDisplayAsPassword(true);
    if (companyField) {
        _company = makeField("url", QString::fromLatin1(COMPANY_PLACEHOLDER));
        if (_company) {
            _company->setAutoCapitalize(false);
            _company->setText(login().userUrl());
        }
        setPartText("project_url", State::DEFAULT_URL());
        setPartVisible("project_url", true);
        setPartVisible("not_registered", false);
    } else {
        // No company field: its row leaves the layout.
        if (QQuickItem *place = find(QStringLiteral("url")))
            (place->parentItem() ? place->parentItem() : place)->setVisible(false);
        setPartVisible("project_url", false);
        if (platform::TextField *note = textPart("not_registered")) {
            // The mark is replaced in the note's own text, so the authored wording around it is
            // kept.
            note->setText(note->text().replace(QStringLiteral("%LMSURL%"), state().projectUrl()));
            note->setVisible(true);
        }
    }

    // Sets the note for the present state; the listener then takes over for later changes.
    setPartVisible("no_internet", !state().connectionStatus());
    listen<bool>(login().signalSet().connectionStatus(),
                 [this](bool reachable) { setPartVisible("no_internet", !reachable); });
    listen<>(login().signalSet().changeStatus(), [this] { onChangeStatus(); });
    // Views above cover the fields while a request runs.
    listen<>(login().signalSet().login(), [this] {
        // An old complaint is taken away as soon as a request starts.
        setPartVisible("missing", false);
        for (NativeText *field : {_username.data(), _password.data(), _company.data()})
            if (field)
                field->freeze();
    });
    listen<bool>(login().signalSet().loginComplete(), [this](bool) {
        // Undoes the freeze whether the login succeeded or not, so after a failure the learner can
        // correct the entries.
        for (NativeText *field : {_username.data(), _password.data(), _company.data()})
            if (field)
                field->unfreeze();
    });

    // The button can outlive one showing of the form; without UniqueConnection a second showing
    // would make each tap submit twice.
    if (auto *button = find<ShellControl>(QStringLiteral("login_btn")))
        connect(button, &ShellControl::tapped, this, &Login::submit, Qt::UniqueConnection);
    if (auto *forget = find<ForgetButton>(QStringLiteral("forget"))) {
        // ForgetButton emits this before it reads the project address, so a company typed but not
        // yet submitted is stored first.
        connect(forget, &ForgetButton::aboutToOpen, this, [this] {
            setPartVisible("missing", false);
            if (_company && !_company->typedText().trimmed().isEmpty())
                login().setUserUrl(_company->typedText().trimmed());
        });
        connect(forget, &ShellControl::tapped, this, [this] {
            // With no address the button opens nothing, so the learner is told what is lacking.
            if (state().projectUrl().isEmpty())
                showMissing(QStringLiteral("Enter your company first."));
        });
    }
}

void Login::onRemovedFromStage()
{
    ShellControl::onRemovedFromStage();
    // The fields go with the form.
    for (NativeText *field : {_username.data(), _password.data(), _company.data()})
        delete field;
}

void Login::submit()
{
    playClick();
    if (_company) {
        const QString company = _company->typedText().trimmed();
        // While a request runs, an empty company brings up no message.
        if (company.isEmpty() && !login().inProgress()) {
            showMissing(QStringLiteral("Enter your company to sign in."));
            return;
        }
        login().setUserUrl(company);
    }
    // A field showing its placeholder holds nothing the learner typed: it is never sent.
    const QString user = _username ? _username->typedText().trimmed() : QString();
    // Not trimmed, unlike the user name: spaces can belong to a password. A user typed as " ann "
    // is sent as "ann", a password exactly as typed.
    const QString password = _password ? _password->typedText() : QString();
    // One login at a time: a second tap or a done key during a request ends here, before any
    // complaint about empty fields.
    if (login().inProgress())
        return;
    if (user.isEmpty() || password.isEmpty()) {
        // A missing user name is reported first, with a text that covers the password too; the
        // shorter text means only the password is lacking.
        showMissing(user.isEmpty() ? QStringLiteral("Enter your user name or e-mail and your "
                                                    "password.")
                                   : QStringLiteral("Enter your password."));
        return;
    }
    login().login(user, password);
}

void Login::showMissing(const QString &text)
{
    // The name is a path: the part "message" inside the part "missing". The text is in place
    // before the box becomes visible.
    setPartText("missing/message", text);
    setPartVisible("missing", true);
}

void Login::onChangeStatus()
{
    // Any other status leaves the form as it is. A required password change opens a page outside
    // the app and keeps the form in view, while a verified login leaves it.
    const int status = login().status();
    if (status == LoginState::CHANGE_PASSWORD)
        App::openUrl(QUrl(App::getSessionUrl(QStringLiteral("changepassword.php"))));
    else if (status == LoginState::VERIFIED)
        state().setView(QString::fromLatin1(State::LAUNCH_VIEW));
}

ForgetButton::ForgetButton(QQuickItem *parent)
    : ShellControl(parent)
{
    setTappable(true);
}

void ForgetButton::onTap()
{
    // Has to come before the address is read: the form uses this moment to store the typed
    // company.
    Q_EMIT aboutToOpen();
    if (!state().projectUrl().isEmpty())
        App::openUrl(QUrl(App::getProjectUrl(QStringLiteral("forgot.php"))));
}

} // namespace shell

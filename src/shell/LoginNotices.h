#pragma once

#include "shell/ShellControl.h"

namespace shell {

// Covers the view while a login request runs. When shown, it verifies the stored credentials at
// once if the network is not reported reachable and they are unverified.
class LoginOverlay : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LoginOverlay(QQuickItem *parent = nullptr);

protected:
    void onShown() override;
};

// Turns while a login request runs.
class LoginSpinner : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LoginSpinner(QQuickItem *parent = nullptr);

protected:
    void onShown() override;
};

// The failed request's notice: from a failed request's end to the next request. Its part
// `message` says why.
class LoginError : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LoginError(QQuickItem *parent = nullptr);
    static QString messageFor(int failure);

protected:
    void onShown() override;
};

// The rejected credentials' notice: shown while the status is INVALID (from its showing on).
class LoginInvalid : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LoginInvalid(QQuickItem *parent = nullptr);

protected:
    void onShown() override;
};

} // namespace shell

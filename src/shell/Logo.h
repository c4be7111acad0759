#pragma once

#include "shell/ShellControl.h"

#include <QImage>
#include <QPointer>

namespace shell {

// The app's logo, "app-logo.png" from the app's files, smoothed and centred on the control's
// origin, no larger than the design's `default_logo`; that design part shows instead when the
// file is missing, not a picture, broken, or too large (a log line says which).
class Logo : public ShellControl
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Logo(QQuickItem *parent = nullptr);

    // Whether the app's own picture is shown.
    bool showsAppLogo() const;

protected:
    void onShown() override;
    virtual QString fileName() const { return QStringLiteral("app-logo.png"); }
    // Centred on the origin; LogoSmall puts the top-left corner there.
    virtual bool centred() const { return true; }

private:
    QImage read(const QSizeF &box, QString *why) const;
    QPointer<QQuickItem> _image;
};

// The small logo, "app-logo-small.png", its top-left corner at the control's origin.
class LogoSmall : public Logo
{
    Q_OBJECT
    QML_ELEMENT
public:
    using Logo::Logo;

protected:
    QString fileName() const override { return QStringLiteral("app-logo-small.png"); }
    bool centred() const override { return false; }
};

} // namespace shell

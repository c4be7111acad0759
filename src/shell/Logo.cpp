#include "shell/Logo.h"
#include "shell/App.h"
#include "shell/Log.h"

#include "platform/Log.h"
#include "platform/QmlEngines.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>

namespace shell {

namespace {

// Image.Ready and Image.Error.
constexpr int READY = 1;
constexpr int ERROR = 3;

} // namespace

Logo::Logo(QQuickItem *parent)
    : ShellControl(parent)
{ }

bool Logo::showsAppLogo() const
{
    return _image && _image->isVisible();
}

void Logo::onShown()
{
    if (_image)
        return;
    setPartVisible("default_logo", false);
    static QPointer<QQmlComponent> component;
    QQmlEngine *engine = platform::QmlEngines::shared();
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData(
            "import QtQuick\nImage { smooth: true; mipmap: true; asynchronous: false;"
            " fillMode: Image.PreserveAspectFit; visible: false }\n",
            QUrl(QStringLiteral("qrc:/lectern/shell/LogoImage.qml")));
    }
    _image = qobject_cast<QQuickItem *>(component->create());
    if (!_image) {
        setPartVisible("default_logo", true);
        return;
    }
    QQmlEngine::setObjectOwnership(_image, QQmlEngine::CppOwnership);
    _image->setParent(this);
    _image->setParentItem(this);
    connect(_image, SIGNAL(statusChanged(QQuickImageBase::Status)), this, SLOT(onStatusSlot()));
    const QString folder = App::appFolder();
    const QString path = QDir(folder).filePath(fileName());
    _image->setProperty("source",
                        path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path)
                                              : QUrl::fromLocalFile(path));
    onStatus();
}

void Logo::onStatus()
{
    if (!_image)
        return;
    const int status = _image->property("status").toInt();
    if (status != READY && status != ERROR)
        return;
    if (status == ERROR) {
        platform::logDebug(lcShell(), QStringLiteral("Logo"), QStringLiteral("load"),
                           fileName()
                               + QStringLiteral(" cannot be loaded; the design's logo shows"));
        _image->setVisible(false);
        setPartVisible("default_logo", true);
        return;
    }
    // No larger than the design's logo.
    QSizeF box(120, 120);
    if (QQuickItem *design = find(QStringLiteral("default_logo")))
        box = design->size();
    const QSizeF natural(_image->property("implicitWidth").toReal(),
                         _image->property("implicitHeight").toReal());
    QSizeF size = natural;
    if (natural.width() > box.width() || natural.height() > box.height())
        size = natural.scaled(box, Qt::KeepAspectRatio);
    _image->setSize(size);
    _image->setPosition(centred() ? QPointF(-size.width() / 2, -size.height() / 2) : QPointF());
    _image->setVisible(true);
}

} // namespace shell

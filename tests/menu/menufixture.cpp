#include "menufixture.h"

#include "menu/FastNavigator.h"
#include "menu/MainApplication.h"
#include "menu/Navigator.h"

#include "common/events/MenuEvent.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/Stage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWheelEvent>

using common::MenuEvent;

MenuFixture::MenuFixture()
    : _stage(std::make_unique<StageFixture>())
{
    _room = new platform::View;
    _room->setObjectName(QStringLiteral("room"));
    _room->setSize(QSizeF(1070, 650));
    _fastMenuBtn = new platform::MovieClip(_room);
    _fastMenuBtn->setObjectName(QStringLiteral("fastMenuBtn"));
    _fastMenuBtn->setTotalFrames(2);
    _fastMenuBtn->addLabel(QStringLiteral("off"), 1);
    _fastMenuBtn->addLabel(QStringLiteral("on"), 2);
    _fastMenuBtn->setVisible(false);
    _coordinator = new platform::View(_room);
    _coordinator->setObjectName(QStringLiteral("background"));
    _coordinator->addEventListener(QLatin1String(MenuEvent::THUMBS_LOADED),
                                   [this](platform::Event &) { ++thumbsLoadedEvents; });
    _stage->stage()->addChild(_room);
}

MenuFixture::~MenuFixture()
{
    delete _root;
    delete _room;
    platform::Stage::overrideHasPointer(std::nullopt);
    _stage.reset();
}

menu::Navigator *MenuFixture::strip() const
{
    return _root ? _root->navigator() : nullptr;
}

menu::FastNavigator *MenuFixture::grid() const
{
    return _root ? _root->fastNavigator() : nullptr;
}

QByteArray MenuFixture::menuData(const QList<Item> &items)
{
    QString xml = QStringLiteral("<VirtualGallery><options imagesFolder=\"images\" "
                                 "thumbsFolder=\"images/thumbs\" viewportMaxWidth=\"1075\" "
                                 "viewportMaxHeight=\"650\" sfx=\"no\"/><pictures>");
    for (const Item &item : items) {
        xml += QStringLiteral("<picture thumb=\"%1\" label=\"%2\" category=\"%3\" "
                              "screenId=\"%4\" file=\"%1\"/>")
                   .arg(item.thumb, item.label, item.category, item.screenId);
    }
    xml += QStringLiteral("</pictures></VirtualGallery>");
    return xml.toUtf8();
}

QList<MenuFixture::Item> MenuFixture::writeItems(int n, const QSize &size)
{
    QList<Item> items;
    for (int i = 1; i <= n; ++i) {
        const QString name = QStringLiteral("%1.png").arg(i);
        _stage->writePicture(QStringLiteral("images/thumbs/") + name, size);
        items << Item {name, QStringLiteral("Topic %1").arg(i), QStringLiteral("NULL"),
                       QString::number(i)};
    }
    return items;
}

menu::MainApplication *MenuFixture::start(const QByteArray &data, bool secondMenu,
                                          bool insideTessel, bool wait)
{
    _root = new menu::MainApplication;
    _root->setData(data);
    _root->setShowSecondMenu(secondMenu);
    _root->setInsideTessel(insideTessel);
    _root->setScreenIndexLookup(screenIndexOf);
    _root->setMenuPositions(menuPositions);
    _root->addEventListener(QLatin1String(MenuEvent::SELECT), [this](platform::Event &event) {
        if (auto *select = dynamic_cast<MenuEvent *>(&event))
            selected << select->index;
    });
    _root->setParentItem(_coordinator);
    if (wait && !waitForStrip())
        return nullptr;
    if (wait && secondMenu && !waitForGrid())
        return nullptr;
    return _root;
}

namespace {
// Pictures are read from files as real I/O: wait for them as they come, letting what the
// virtual clock has due now run on the way.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        platform::Clock::instance().advance(0);
    }
    return done();
}
} // namespace

bool MenuFixture::waitForStrip()
{
    return waitFor([this] { return strip() && strip()->isLoaded(); });
}

bool MenuFixture::waitForGrid()
{
    return waitFor([this] { return grid() && grid()->isLoaded(); });
}

void MenuFixture::movePointer(const QPointF &scenePoint)
{
    QQuickWindow *window = _stage->window();
    const QPointF at = _stage->stage()->mapToScene(scenePoint);
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

void MenuFixture::press(const QPointF &scenePoint)
{
    QQuickWindow *window = _stage->window();
    const QPointF at = _stage->stage()->mapToScene(scenePoint);
    movePointer(scenePoint);
    QMouseEvent event(QEvent::MouseButtonPress, at, at, window->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void MenuFixture::release(const QPointF &scenePoint)
{
    QQuickWindow *window = _stage->window();
    const QPointF at = _stage->stage()->mapToScene(scenePoint);
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QMouseEvent event(QEvent::MouseButtonRelease, at, at, window->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void MenuFixture::wheel(const QPointF &scenePoint, int notches)
{
    QQuickWindow *window = _stage->window();
    const QPointF at = _stage->stage()->mapToScene(scenePoint);
    movePointer(scenePoint);
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(),
                      QPoint(0, notches * platform::Stage::WHEEL_NOTCH), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

void MenuFixture::click(const QPointF &scenePoint)
{
    QQuickWindow *window = _stage->window();
    const QPointF at = _stage->stage()->mapToScene(scenePoint);
    movePointer(scenePoint);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

void MenuFixture::advance(qint64 ms)
{
    platform::Clock::instance().advance(ms);
    QCoreApplication::processEvents();
}

#include "fixture.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/QmlEngines.h"
#include "platform/Stage.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QWheelEvent>

namespace {
void collect(const QString &line)
{
    WidgetFixture::log() << line;
}
} // namespace

QStringList &WidgetFixture::log()
{
    static QStringList lines;
    return lines;
}

WidgetFixture::WidgetFixture()
    : _window(std::make_unique<QQuickWindow>())
{
    log().clear();
    platform::setLogSink(collect);
    _window->resize(platform::Stage::DEFAULT_WIDTH, platform::Stage::DEFAULT_HEIGHT);
    _window->setColor(Qt::white);
    _stage = new platform::Stage(_window.get());
    _window->show();
    _engine = platform::QmlEngines::shared();
    QCoreApplication::processEvents();
}

WidgetFixture::~WidgetFixture()
{
    delete _stage;
    _window.reset();
    platform::setLogSink(nullptr);
}

QQuickItem *WidgetFixture::make(const QString &name)
{
    QQmlComponent component(_engine, QUrl(QStringLiteral("qrc:/tests/widgets/") + name));
    QObject *object = component.create();
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning() << component.errors();
        delete object;
        return nullptr;
    }
    item->setParentItem(_stage);
    item->setParent(_stage);
    return item;
}

QPoint WidgetFixture::at(const QQuickItem *item, const QPointF &local)
{
    return item->mapToScene(local).toPoint();
}

void WidgetFixture::press(const QPoint &point)
{
    QTest::mousePress(_window.get(), Qt::LeftButton, {}, point);
}

void WidgetFixture::move(const QPoint &point)
{
    QTest::mouseMove(_window.get(), point);
}

void WidgetFixture::release(const QPoint &point)
{
    QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, point);
}

void WidgetFixture::wheel(const QPoint &point, int notches)
{
    QWheelEvent event(point, _window->mapToGlobal(point), QPoint(),
                      QPoint(0, notches * platform::Stage::WHEEL_NOTCH), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(_window.get(), &event);
}

void WidgetFixture::advance(int ms)
{
    platform::Clock::instance().advance(ms);
}

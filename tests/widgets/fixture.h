#pragma once

#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <memory>

class QQmlEngine;

namespace platform {
class Stage;
}

// An offscreen window with a stage of the default scene, where tests make views from small
// layouts and work them with a real pointer.
class WidgetFixture
{
public:
    WidgetFixture();
    ~WidgetFixture();

    QQuickWindow *window() const { return _window.get(); }
    platform::Stage *stage() const { return _stage; }

    // The root made from a layout of the test's own (qml/<name>), on the stage; null (with a
    // warning) when it fails.
    QQuickItem *make(const QString &name);
    template<typename T>
    T *make(const QString &name)
    {
        return qobject_cast<T *>(make(name));
    }

    // The window point of a point in an item's coordinates (the stage is not scaled here).
    static QPoint at(const QQuickItem *item, const QPointF &local);
    void press(const QPoint &point);
    void move(const QPoint &point);
    void release(const QPoint &point);
    void wheel(const QPoint &point, int notches);

    void advance(int ms);

    // Debug lines written since the fixture was made.
    static QStringList &log();

private:
    std::unique_ptr<QQuickWindow> _window;
    platform::Stage *_stage = nullptr;
    QQmlEngine *_engine = nullptr;
};

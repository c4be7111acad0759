// Renders the widgets as a learner sees them, to PNG files in a folder: the room's module end
// panel rising, closed to its tab and unrolled, and a body text scrolled in its mask.
//   widgets-screens <output folder>
#include "fixture.h"

#include "ScreenPictures.h"

#include "platform/Clock.h"
#include "platform/Layouts.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "room/Room.h"
#include "widgets/DropDownPanel.h"
#include "widgets/ModuleEndPanel.h"
#include "widgets/ScrollBar.h"
#include "widgets/ScrollBarController.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using platform::Clock;

namespace {

QString g_out;

void save(WidgetFixture &fixture, const QString &name)
{
    Clock::instance().advance(40);
    testsupport::writeScreenPicture(fixture.stage(), g_out, name);
}

// The bottom of a room screen, for the panel to stand over.
void roomBehind(WidgetFixture &fixture)
{
    auto *page = new platform::RectangleShape(fixture.stage());
    page->setSize(QSizeF(1070, 650));
    page->setFillColor(QColor("#eef1f6"));
    auto *bar = new platform::RectangleShape(fixture.stage());
    bar->setY(600);
    bar->setSize(QSizeF(1070, 50));
    bar->setFillColor(Qt::white);
}

void moduleEnd(WidgetFixture &fixture)
{
    roomBehind(fixture);
    std::unique_ptr<room::Room> layout(room::Room::create());
    auto *panel = layout ? layout->moduleEnd() : nullptr;
    if (!panel) {
        std::fprintf(stderr, "the room layout has no module end panel\n");
        return;
    }
    fixture.stage()->addChild(panel);
    panel->setPosition(QPointF(1014 - panel->width(), 650 - panel->height()));
    Clock::instance().advance(2000); // the inner panel closes to its tab
    panel->setVisible(true);
    panel->show();
    Clock::instance().advance(300);
    save(fixture, "module-end-rising");
    Clock::instance().advance(1000);
    save(fixture, "module-end-closed");
    widgets::DropDownPanel *inner = panel->endPanel();
    fixture.move(WidgetFixture::at(inner, QPointF(150, 10))); // on the tab
    Clock::instance().advance(1500);
    save(fixture, "module-end-open");
    delete panel;
}

void scrolledBody(WidgetFixture &fixture)
{
    QQuickItem *scene = fixture.make(QStringLiteral("ScrollScene.qml"));
    auto *mask = platform::View::findItem(scene, QStringLiteral("mask"));
    auto *content = qobject_cast<platform::View *>(
        platform::View::findItem(scene, QStringLiteral("content")));
    auto *bar = qobject_cast<widgets::ScrollBar *>(
        platform::View::findItem(scene, QStringLiteral("bar")));
    auto *text = new platform::TextField(content);
    text->setPosition(QPointF(16, 12));
    text->setWidth(368);
    text->setMultiline(true);
    text->setWordWrap(true);
    text->setAutoSize(platform::TextField::Left);
    text->setFontSize(16);
    text->setColor(Qt::white);
    QString body;
    for (int i = 1; i <= 10; ++i)
        body += QStringLiteral("<p>Paragraph %1: keep three points of contact on the ladder.</p>")
                    .arg(i);
    text->setHtmlText(body);
    content->setMask(mask);
    bar->setController(new widgets::ScrollBarController(
        content, QVariant::fromValue<QObject *>(mask),
        QLatin1String(widgets::ScrollBarController::VERTICAL), bar->thumb(),
        QVariant::fromValue<QObject *>(bar->track()), bar->up(), bar->down()));
    save(fixture, "scroll-start");
    bar->controller()->setScrollRatio(0.5);
    save(fixture, "scroll-half");
    delete scene;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Clock::useVirtualTime();
    platform::Stage::overrideHasPointer(true);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    {
        WidgetFixture fixture;
        moduleEnd(fixture);
    }
    {
        WidgetFixture fixture;
        scrolledBody(fixture);
    }
    return 0;
}

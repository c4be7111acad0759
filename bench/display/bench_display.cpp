// Two costs of the display layer, in a window that draws every frame:
//  - drop shadows: a text panel's box of 864 x 413 with the soft shadow the screens give it;
//    its first frame, and frames in which the box is asked to draw again while nothing of it
//    changed, beside the same frames without the box. Goal: a shadow is drawn once until it
//    changes, so those frames cost what frames without it cost (within 0.1 ms).
//  - masked scrolling: a screen body of 40 paragraphs scrolled 200 steps inside its mask, and
//    the same steps without the mask (the text told that it moved, so that it shows the same).
//    Goal: the mask lays nothing out (0 text layouts) and costs at most 1.2x the steps
//    without it.
// Run: build/bin/bench_display (QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software).
#include "Frames.h"
#include "platform/Clock.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "room/ContentWrapper.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

namespace {

using benchframes::FrameMeter;

// Frames in which `touch` runs before each is drawn: the median time of a frame (the touch,
// the sync and the render).
template<typename Touch>
double frames(FrameMeter &meter, int count, Touch touch)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(meter.timeFrame([&] { touch(i); }));
    return benchframes::median(times);
}

bool shadows(FrameMeter &meter, platform::Stage &stage)
{
    // Something small moves every frame, as a screen's animations do.
    auto *marker = new platform::RectangleShape(&stage);
    marker->setSize(QSizeF(10, 10));
    marker->setFillColor(QColor("#c03030"));
    const auto moveMarker = [marker](int i) {
        marker->setX(double(i % 100) * 5);
    };
    meter.draw();
    const double without = frames(meter, 100, moveMarker);

    const auto makeBox = [&stage] {
        auto *box = new platform::RectangleShape(&stage);
        box->setPosition(QPointF(60, 120));
        box->setSize(QSizeF(864, 413));
        QColor fill("#DCE9F5");
        fill.setAlphaF(0.75f);
        box->setFillColor(fill);
        platform::DropShadow *shadow = box->shadow();
        shadow->enabled = true;
        shadow->distance = 0;
        shadow->color = QColor(0x666666);
        shadow->blurX = shadow->blurY = 4;
        shadow->quality = 15;
        Q_EMIT shadow->changed();
        return box;
    };
    // The frame that shows a new shadowed box, as a screen that opens with one has.
    std::vector<double> firstFrames;
    for (int i = 0; i < 21; ++i) {
        platform::RectangleShape *box = nullptr;
        firstFrames.push_back(meter.timeFrame([&] { box = makeBox(); }));
        delete box;
        meter.draw();
    }
    const double firstFrame = benchframes::median(firstFrames);
    platform::RectangleShape *box = makeBox();
    meter.draw();
    const double with = frames(meter, 100, [&](int i) {
        moveMarker(i);
        box->update();
    });
    std::printf(
        "shadow of 864 x 413: the frame it first shows in %.2f ms; a frame asking it to "
        "draw again %.3f ms against %.3f ms without it (medians) = %+.3f ms (goal: not drawn "
        "again, within 0.1 ms)\n",
        firstFrame, with, without, with - without);
    delete box;
    delete marker;
    return true;
}

bool maskedScrolling(FrameMeter &meter, platform::Stage &stage)
{
    QString paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs += QStringLiteral("<P><FONT SIZE=\"15\">Paragraph %1: keep walkways clear, "
                                     "wipe up spills at once and report anything that could "
                                     "cause a fall. <B>Ask</B> when in doubt.</FONT></P>")
                          .arg(i + 1);
    double costs[2] = {0, 0};
    int layouts[2] = {0, 0};
    for (const bool masked : {false, true}) {
        auto *mask = new platform::RectangleShape(&stage);
        mask->setPosition(QPointF(40, 140));
        mask->setSize(QSizeF(420, 220));
        auto *body = new room::ContentWrapper(&stage);
        // Made as its layout makes it: complete, with its text field.
        static_cast<QQmlParserStatus *>(body)->classBegin();
        static_cast<QQmlParserStatus *>(body)->componentComplete();
        body->setPosition(QPointF(40, 140));
        body->setWidth(420);
        body->setHtmlText(paragraphs);
        if (masked)
            body->setMask(mask);
        if (qEnvironmentVariableIsSet("SHOT"))
            std::printf("body %g x %g at %g,%g, text %d chars\n", body->width(), body->height(),
                        body->x(), body->y(), int(body->text().size()));
        meter.draw();
        if (qEnvironmentVariableIsSet("SHOT"))
            stage.window()->grabWindow().save(QStringLiteral("/tmp/start%1.png").arg(masked));
        int laidOut = 0;
        QObject::connect(body->contentField(), &platform::TextField::textLayoutChanged,
                         [&laidOut] { ++laidOut; });
        costs[masked] = frames(meter, 200, [body, masked](int i) {
            body->setY(140 - (i + 1) * 5);
            // Unclipped, the text is told by hand that it moved, so that it shows the same.
            if (!masked)
                body->contentField()->showTextInView();
        });
        layouts[masked] = laidOut;
        if (qEnvironmentVariableIsSet("SHOT"))
            stage.window()->grabWindow().save(QStringLiteral("/tmp/masked%1.png").arg(masked));
        delete body;
        delete mask;
    }
    std::printf("masked body of 40 paragraphs, 200 scroll steps: %.3f ms a frame masked, %.3f ms "
                "without the mask = %.2fx (goal: at most 1.2x); text layouts %d masked, %d "
                "without (goal: 0)\n",
                costs[1], costs[0], costs[1] / costs[0], layouts[1], layouts[0]);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    platform::Clock::useVirtualTime();
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1070, 650);
    window.setColor(Qt::white);
    platform::Stage stage(&window);
    window.show();
    FrameMeter meter(&window);
    if (!meter.draw()) {
        std::fprintf(stderr, "the window draws no frames\n");
        return 1;
    }
    return shadows(meter, stage) && maskedScrolling(meter, stage) ? 0 : 1;
}

// Renders the dialog and the loading views as a learner sees them, to PNG files in a folder.
#include "fixture.h"

#include "ScreenPictures.h"

#include "media/Alert.h"
#include "media/BackgroundImages.h"
#include "media/LoadingScreen.h"
#include "media/ThumbsPreloader.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/Layouts.h"
#include "platform/MovieClip.h"
#include "platform/ShapeView.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QDir>
#include <QGuiApplication>
#include <QTest>

using platform::Clock;

namespace {

QString g_out;

void save(StageFixture &fixture, const QString &name)
{
    Clock::instance().advance(40);
    testsupport::writeScreenPicture(fixture.stage(), g_out, name);
}

// Something that looks like a room screen, for the dialog to lie over.
void roomBehind(StageFixture &fixture)
{
    auto *page = new platform::RectangleShape(fixture.stage());
    page->setSize(QSizeF(1070, 650));
    page->setFillColor(QColor("#fbfbfd"));
    auto *bar = new platform::RectangleShape(fixture.stage());
    bar->setSize(QSizeF(1070, 64));
    bar->setFillColor(QColor("#1e293b"));
    auto *title = new platform::TextField(fixture.stage());
    title->setPosition(QPointF(40, 90));
    title->setSize(QSizeF(900, 60));
    title->setFontSize(30);
    title->setHtmlText("<b>Working safely at height</b>");
    auto *body = new platform::TextField(fixture.stage());
    body->setPosition(QPointF(40, 160));
    body->setSize(QSizeF(560, 300));
    body->setWordWrap(true);
    body->setMultiline(true);
    body->setFontSize(16);
    body->setHtmlText("<p>Before you climb, check that the ladder stands on firm, level ground and "
                      "that its feet are secured. Keep three points of contact at all times.</p>"
                      "<p>Never lean out to the side: climb down and move the ladder.</p>");
    auto *picture = new platform::RectangleShape(fixture.stage());
    picture->setPosition(QPointF(650, 160));
    picture->setSize(QSizeF(380, 260));
    picture->setRadius(8);
    picture->setFillColor(QColor("#94a3b8"));
}

void alerts()
{
    {
        StageFixture fixture;
        roomBehind(fixture);
        media::Alert::show(4, 4);
        Clock::instance().advance(500);
        save(fixture, "alert-assessment");
        media::Alert::show(0, 0);
        Clock::instance().advance(500);
        save(fixture, "alert-video-missing");
        media::Alert *alert = media::Alert::instance();
        platform::MovieClip *button = alert->closeButton();
        QTest::mouseMove(fixture.window(), button->mapToScene(QPointF(17, 17)).toPoint());
        Clock::instance().advanceFrames(3);
        save(fixture, "alert-close-hover");
        media::Alert::show(3, 3);
        Clock::instance().advance(500);
        save(fixture, "alert-quick-message");
        alert->close();
    }
    {
        // A window of other proportions than the scene: the overlay still covers all of it.
        StageFixture fixture(QSize(1400, 700));
        roomBehind(fixture);
        media::Alert::show(QStringLiteral("Failed connecting web server"),
                           QStringLiteral("The course was opened with the latest data recorded on "
                                          "the app. It will sync the data when the course is "
                                          "completed using this app."));
        Clock::instance().advance(500);
        save(fixture, "alert-wide-window");
        media::Alert::instance()->close();
    }
}

void loading()
{
    {
        StageFixture fixture;
        auto *screen = media::LoadingScreen::create(QStringLiteral("LOADING THUMBS"));
        fixture.stage()->addChild(screen);
        screen->preloader()->setProgress(0.456);
        save(fixture, "loading-plain");
        screen->preloader()->setProgress(0.5, QStringLiteral("3 / 6"));
        screen->preloader()->setCaption(QStringLiteral("LOADING VIDEOS"));
        save(fixture, "loading-videos");
        delete screen;
    }
    {
        StageFixture fixture;
        fixture.writePicture("images/logo.png", QSize(300, 200), QColor("#f59e0b"),
                             QColor("#b45309"));
        fixture.writePicture("images/tall.png", QSize(200, 400), QColor("#10b981"),
                             QColor("#065f46"));
        media::LoadingScreenConfig config;
        config.text1 = QStringLiteral("Working safely at height");
        config.text2 = QStringLiteral("This short course takes about <b>20 minutes</b>. Have your "
                                      "sound on: a narrator guides you through each screen.");
        config.image1 = QStringLiteral("images/logo.png");
        config.image2 = QStringLiteral("images/tall.png");
        auto *screen = media::LoadingScreen::create(QStringLiteral("LOADING THUMBS"), config);
        fixture.stage()->addChild(screen);
        StageFixture::processUntil([&] {
            return screen->imageLoader(1)->status() == platform::ContentLoader::Status::Ready
                && screen->imageLoader(2)->status() == platform::ContentLoader::Status::Ready;
        });
        screen->preloader()->setProgress(0.8);
        save(fixture, "loading-configured");
        delete screen;
    }
    {
        StageFixture fixture;
        fixture.writePicture("images/bg.png", QSize(2000, 1000), QColor("#0ea5e9"),
                             QColor("#312e81"));
        auto *background = media::BackgroundImages::create(fixture.stage());
        background->loadImage(QStringLiteral("images/bg.png"));
        StageFixture::processUntil([&] {
            return background->loader()->status() == platform::ContentLoader::Status::Ready;
        });
        Clock::instance().advance(500);
        save(fixture, "background-wide");
        delete background;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Clock::useVirtualTime();
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(g_out);
    alerts();
    loading();
    return 0;
}

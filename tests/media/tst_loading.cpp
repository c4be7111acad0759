#include "fixture.h"

#include "media/BackgroundImages.h"
#include "media/LoadingScreen.h"
#include "media/ThumbsPreloader.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/ContentLoader.h"
#include "platform/CourseFiles.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using media::BackgroundImages;
using media::LoadingScreen;
using media::LoadingScreenConfig;
using media::ThumbsPreloader;
using platform::Clock;
using platform::ContentLoader;

namespace {
bool settled(const ContentLoader *loader)
{
    return loader->status() == ContentLoader::Status::Ready
        || loader->status() == ContentLoader::Status::Failed;
}
} // namespace

class TestLoading : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;

    void advance(qint64 ms) { Clock::instance().advance(ms); }

    std::unique_ptr<LoadingScreen> loadingScreen(const QString &what,
                                                 const LoadingScreenConfig &config = {})
    {
        std::unique_ptr<LoadingScreen> screen(LoadingScreen::create(what, config));
        if (screen)
            _fixture->stage()->addChild(screen.get());
        return screen;
    }

private Q_SLOTS:
    void init() { _fixture = std::make_unique<StageFixture>(); }
    void cleanup()
    {
        ThumbsPreloader::setStageCorrection({});
        _fixture.reset();
    }

    void noSettingsShowThePlainPreloader()
    {
        QVERIFY(!LoadingScreenConfig().isConfigured());
        auto screen = loadingScreen(QStringLiteral("LOADING THUMBS"));
        QVERIFY(screen);
        QCOMPARE(screen->currentLabel(), QStringLiteral("preloader"));
        QVERIFY(!screen->isPlaying());
        for (const char *name :
             {"loading_text1", "loading_text2", "loading_image1", "loading_image2"})
            QVERIFY2(!screen->childByName(name), name);
        ThumbsPreloader *preloader = screen->preloader();
        QVERIFY(preloader);
        QCOMPARE(preloader->caption(), QStringLiteral("LOADING THUMBS"));
        QCOMPARE(preloader->barScale(), 0.01);
        QCOMPARE(preloader->percentText(), QString());
        QVERIFY(!screen->imageLoader(1) && !screen->imageLoader(2));
    }

    void onlySecondTextShowsTheConfiguredScreen()
    {
        LoadingScreenConfig config;
        config.text2 = QStringLiteral("Please wait while <b>the videos</b> load.");
        QVERIFY(config.isConfigured());
        auto screen = loadingScreen(QStringLiteral("LOADING VIDEOS"), config);
        QCOMPARE(screen->currentLabel(), QStringLiteral("screen"));
        auto *text1 = screen->find<platform::TextField>("loading_text1");
        auto *text2 = screen->find<platform::TextField>("loading_text2");
        QVERIFY(text1 && text2);
        QVERIFY(!text1->isVisible());
        QVERIFY(text2->isVisible());
        QCOMPARE(text2->text(), QStringLiteral("Please wait while the videos load."));
        QVERIFY(!screen->imageLoader(1) && !screen->imageLoader(2));
        QCOMPARE(screen->preloader()->caption(), QStringLiteral("LOADING VIDEOS"));
    }

    void picturesAreFittedIntoTheBox_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("absoluteCoursePath");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("wide") << QSize(300, 200) << QString() << QSizeF(150, 100);
        QTest::newRow("tall") << QSize(200, 400) << QString() << QSizeF(75, 150);
        QTest::newRow("square") << QSize(90, 90) << QString() << QSizeF(150, 150);
        QTest::newRow("rounded down") << QSize(310, 200) << QString() << QSizeF(150, 96);
        QTest::newRow("under the course path") << QSize(300, 200) << "course/" << QSizeF(150, 100);
    }

    void picturesAreFittedIntoTheBox()
    {
        QFETCH(QSize, picture);
        QFETCH(QString, absoluteCoursePath);
        QFETCH(QSizeF, shown);
        platform::CourseFiles::setCurrent(
            platform::CourseFiles(_fixture->courseDir(), absoluteCoursePath));
        _fixture->writePicture(absoluteCoursePath + "images/intro.png", picture);
        LoadingScreenConfig config;
        config.image2 = QStringLiteral("images/intro.png");
        auto screen = loadingScreen(QStringLiteral("LOADING THUMBS"), config);
        QSignalSpy ready(screen.get(), &LoadingScreen::imageReady);
        ContentLoader *loader = screen->imageLoader(2);
        QVERIFY(loader && !screen->imageLoader(1));
        QVERIFY(StageFixture::processUntil([&] { return settled(loader); }));
        QCOMPARE(loader->status(), ContentLoader::Status::Ready);
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toInt(), 2);
        QCOMPARE(loader->content()->size(), shown);
        QCOMPARE(loader->parentItem(), screen->find("loading_image2"));
    }

    void aMissingPictureIsSimplyMissing()
    {
        LoadingScreenConfig config;
        config.text1 = QStringLiteral("Welcome");
        config.image1 = QStringLiteral("images/none.png");
        config.image2 = QStringLiteral("../outside.png");
        auto screen = loadingScreen(QStringLiteral("LOADING THUMBS"), config);
        QVERIFY(StageFixture::processUntil(
            [&] { return settled(screen->imageLoader(1)) && settled(screen->imageLoader(2)); }));
        QCOMPARE(screen->imageLoader(1)->status(), ContentLoader::Status::Failed);
        QCOMPARE(screen->imageLoader(2)->status(), ContentLoader::Status::Failed);
        QVERIFY(!screen->imageLoader(1)->content());
        QVERIFY(screen->find<platform::TextField>("loading_text1")->isVisible());
        QCOMPARE(screen->currentLabel(), QStringLiteral("screen"));
    }

    void progress_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("shown");
        QTest::newRow("share") << 0.456 << QString() << 0.456 << "46%";
        QTest::newRow("count") << 0.5 << "3 / 6" << 0.5 << "3 / 6";
        QTest::newRow("start") << 0.0 << QString() << 0.0 << "0%";
        QTest::newRow("done") << 1.0 << QString() << 1.0 << "100%";
        QTest::newRow("dots") << 0.3 << "..." << 0.3 << "...";
        QTest::newRow("beyond the end") << 1.7 << QString() << 1.0 << "100%";
    }

    void progress()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(double, bar);
        QFETCH(QString, shown);
        std::unique_ptr<ThumbsPreloader> preloader(ThumbsPreloader::create(_fixture->stage()));
        QVERIFY(preloader);
        QQuickItem *barItem = preloader->find("bar");
        const qreal fullWidth = barItem->width() / ThumbsPreloader::START_SCALE;
        preloader->setProgress(value, text);
        QCOMPARE(preloader->barScale(), bar);
        QCOMPARE(preloader->progress(), bar);
        QCOMPARE(preloader->percentText(), shown);
        QCOMPARE(preloader->progressText(), shown);
        QCOMPARE(preloader->find<platform::TextField>("perc")->text(), shown);
        QVERIFY(qAbs(barItem->width() - fullWidth * bar) < 1e-6);
    }

    // A count too long for the box the layout gives it keeps every digit: the text grows to
    // the left of its right edge and the bar gives way.
    void aLongCountIsShownWhole()
    {
        std::unique_ptr<ThumbsPreloader> preloader(ThumbsPreloader::create(_fixture->stage()));
        auto *perc = preloader->find<platform::TextField>("perc");
        QQuickItem *track = preloader->find("track");
        preloader->setProgress(0.5, QStringLiteral("2 / 2"));
        const qreal rightEdge = perc->x() + perc->width();
        const qreal trackWidth = track->width();
        preloader->setProgress(0.5, QStringLiteral("20000 / 20000"));
        QVERIFY(perc->width() >= perc->textWidth());
        QCOMPARE(perc->x() + perc->width(), rightEdge);
        QVERIFY(track->x() + track->width() < perc->x());
        QCOMPARE(preloader->find("bar")->width(), track->width() * 0.5);
        preloader->setProgress(0.5, QStringLiteral("3 / 4"));
        QCOMPARE(track->width(), trackWidth);
    }

    void progressAloneLeavesTheText()
    {
        std::unique_ptr<ThumbsPreloader> preloader(ThumbsPreloader::create(_fixture->stage()));
        preloader->setProgress(0.25);
        preloader->setProperty("progress", 0.75);
        QCOMPARE(preloader->barScale(), 0.75);
        QCOMPARE(preloader->percentText(), QStringLiteral("25%"));
        preloader->setProperty("progressText", QString());
        QCOMPARE(preloader->percentText(), QStringLiteral("75%"));
    }

    void stageCorrectionShiftsANewPreloader()
    {
        std::unique_ptr<ThumbsPreloader> plain(ThumbsPreloader::create());
        const QPointF authored = plain->position();
        ThumbsPreloader::setStageCorrection(QPointF(30, -12));
        std::unique_ptr<ThumbsPreloader> shifted(ThumbsPreloader::create());
        QCOMPARE(shifted->position(), authored - QPointF(30, -12));
        QCOMPARE(plain->position(), authored);
    }

    void backgroundCoversTheScene_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRectF>("shown");
        QTest::newRow("wide") << QSize(2000, 1000) << QRectF(-115, 0, 1300, 650);
        QTest::newRow("square") << QSize(1000, 1000) << QRectF(0, -210, 1070, 1070);
        QTest::newRow("scene proportions") << QSize(535, 325) << QRectF(0, 0, 1070, 650);
        QTest::newRow("truncated") << QSize(1000, 600) << QRectF(-6.5, 0, 1083, 650);
    }

    void backgroundCoversTheScene()
    {
        QFETCH(QSize, picture);
        QFETCH(QRectF, shown);
        QCOMPARE(BackgroundImages::coverRect(QSizeF(picture)), shown);

        _fixture->writePicture("images/bg.png", picture);
        std::unique_ptr<BackgroundImages> background(BackgroundImages::create(_fixture->stage()));
        QVERIFY(background);
        QSignalSpy shownSpy(background.get(), &BackgroundImages::imageShown);
        background->loadImage(QStringLiteral("images/bg.png"));
        ContentLoader *loader = background->loader();
        QVERIFY(StageFixture::processUntil([&] { return settled(loader); }));
        QCOMPARE(loader->status(), ContentLoader::Status::Ready);
        QVERIFY(loader->isVisible());
        QCOMPARE(loader->opacity(), 0.0);
        QCOMPARE(loader->position(), shown.topLeft());
        QCOMPARE(loader->content()->size(), shown.size());

        advance(250);
        QVERIFY(qAbs(loader->opacity() - 0.5) < 0.05);
        advance(249);
        QCOMPARE(shownSpy.count(), 0);
        advance(1);
        QCOMPARE(shownSpy.count(), 1);
        QCOMPARE(loader->opacity(), 1.0);
    }

    void aFailedBackgroundStillLetsTheScreenGoOn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << "images/none.png";
        QTest::newRow("outside the course") << "../../etc/passwd";
        QTest::newRow("not a picture") << "notes.txt";
    }

    void aFailedBackgroundStillLetsTheScreenGoOn()
    {
        QFETCH(QString, path);
        QFile notes(QDir(_fixture->courseDir()).filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        std::unique_ptr<BackgroundImages> background(BackgroundImages::create(_fixture->stage()));
        QSignalSpy shownSpy(background.get(), &BackgroundImages::imageShown);
        background->loadImage(path);
        QVERIFY(StageFixture::processUntil([&] { return settled(background->loader()); }));
        QCOMPARE(background->loader()->status(), ContentLoader::Status::Failed);
        advance(499);
        QCOMPARE(shownSpy.count(), 0);
        advance(1);
        QCOMPARE(shownSpy.count(), 1);
        QCOMPARE(background->loader()->opacity(), 0.0);
    }

    void hideUnloadsThePicture()
    {
        _fixture->writePicture("bg.png", QSize(100, 60));
        std::unique_ptr<BackgroundImages> background(BackgroundImages::create(_fixture->stage()));
        background->loadImage(QStringLiteral("bg.png"));
        QVERIFY(StageFixture::processUntil([&] { return settled(background->loader()); }));
        advance(200);
        background->hide();
        QVERIFY(!background->loader()->isVisible());
        QCOMPARE(background->loader()->opacity(), 0.0);
        QVERIFY(!background->loader()->content());
        advance(1000);
        QCOMPARE(background->loader()->opacity(), 0.0); // the fade does not carry on
    }

    void leavingTheStageCancelsTheLoad()
    {
        _fixture->writePicture("bg.png", QSize(100, 60));
        std::unique_ptr<BackgroundImages> background(BackgroundImages::create(_fixture->stage()));
        QSignalSpy shownSpy(background.get(), &BackgroundImages::imageShown);
        background->loadImage(QStringLiteral("bg.png"));
        background->setParentItem(nullptr);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        advance(1000);
        QCOMPARE(background->loader()->status(), ContentLoader::Status::Empty);
        QCOMPARE(shownSpy.count(), 0);
    }
};

int runLoadingTests(int argc, char **argv)
{
    TestLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loading.moc"

#include "fixture.h"

#include "course/ScreenInfo.h"
#include "media/LoaderImage.h"
#include "media/LoaderManager.h"
#include "media/SecureImageLoader.h"
#include "media/SecureLoader.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/RuntimeFacts.h"
#include "platform/Stage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <pugixml.hpp>

using media::LoaderImage;
using media::LoaderManager;
using media::SecureImageLoader;
using media::SecureLoader;
using platform::Clock;
using platform::ContentLoader;
using platform::RuntimeFacts;

namespace {

bool settled(const ContentLoader *loader)
{
    return loader->status() == ContentLoader::Status::Ready
        || loader->status() == ContentLoader::Status::Failed;
}

// The device the player believes it runs on: "iOS", "Android" or "Linux".
void runOn(const QString &system)
{
    RuntimeFacts facts = RuntimeFacts::current();
    facts.os = system == QLatin1String("iOS") ? QStringLiteral("iPhone OS 16")
                                              : QStringLiteral("Linux 6.1");
    facts.manufacturer = system == QLatin1String("Linux") ? QStringLiteral("Adobe Linux")
                                                          : QStringLiteral("Adobe ") + system;
    RuntimeFacts::override(facts);
}

// The first element of an XML snippet; the document lives as long as the returned holder.
struct Element
{
    explicit Element(const char *xml) { document.load_string(xml); }
    pugi::xml_node node() const { return document.first_child(); }
    pugi::xml_document document;
};

} // namespace

class TestLoaders : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;

    // A content movie of the given box, with a shape filling it and a timeline that plays.
    void writeMovie(const QString &name, int width, int height)
    {
        QFile file(QDir(_fixture->courseDir()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("import QtQuick\nimport Lectern.Movie\n"
                           "MovieClip { width: %1; height: %2; totalFrames: 20\n"
                           "  RectangleShape { width: %1; height: %2; fillColor: \"#3060c0\" }"
                           "\n}\n")
                .arg(width)
                .arg(height)
                .toUtf8());
    }

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<StageFixture>();
        RuntimeFacts::clearOverride();
        LoaderManager::reset();
    }

    void cleanup()
    {
        LoaderManager::reset();
        RuntimeFacts::clearOverride();
        _fixture.reset();
    }

    void onlyJpgPicturesAreSmoothed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("smoothed");
        QTest::newRow("jpg") << "photo.jpg" << true;
        QTest::newRow("JPG") << "PHOTO.JPG" << true;
        QTest::newRow("jpeg") << "photo.jpeg" << false;
        QTest::newRow("png") << "photo.png" << false;
    }

    void onlyJpgPicturesAreSmoothed()
    {
        QFETCH(QString, file);
        QFETCH(bool, smoothed);
        _fixture->writePicture(QStringLiteral("pics/") + file, QSize(40, 30));
        SecureLoader loader;
        loader.load(QStringLiteral("pics/") + file);
        QVERIFY(StageFixture::settle([&] { return settled(&loader); }));
        QVERIFY(loader.content());
        QCOMPARE(loader.content()->smooth(), smoothed);
        QCOMPARE(loader.fileName(), file);
        QCOMPARE(loader.size(), QSizeF(40, 30));
    }

    void imageElementSettings_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QVariantList>("position"); // x, y, width, height
        QTest::addColumn<QStringList>("texts"); // path, name, targetId, onClick, text
        QTest::addColumn<bool>("button");
        QTest::addColumn<quint32>("textColor");
        QTest::newRow("plain picture")
            << "<Image>pics/a.png</Image>" << QVariantList {0, 0, 0, 0}
            << QStringList {"pics/a.png", "Image", "", "", ""} << false << 0u;
        QTest::newRow("button with a label")
            << "<Image_2 x='10' y='20' width='300' height='200' targetId='5' text='Go' "
               "textColor='#FF0000'>b.png</Image_2>"
            << QVariantList {10, 20, 300, 200} << QStringList {"b.png", "Image_2", "5", "", "Go"}
            << true << 0xFF0000u;
        QTest::newRow("black label")
            << "<img targetId='s2' text='Next' textColor='#000000'>c.png</img>"
            << QVariantList {0, 0, 0, 0} << QStringList {"c.png", "img", "s2", "", "Next"} << true
            << 0u;
        QTest::newRow("script only")
            << "<Flash x='-5' onClick='data.n += 1;'>m.swf</Flash>" << QVariantList {-5, 0, 0, 0}
            << QStringList {"m.swf", "Flash", "", "data.n += 1;", ""} << true << 0u;
        QTest::newRow("not numbers")
            << "<Image x='12.7' y='left' width=''>d.png</Image>" << QVariantList {12, 0, 0, 0}
            << QStringList {"d.png", "Image", "", "", ""} << false << 0u;
    }

    void imageElementSettings()
    {
        QFETCH(QString, xml);
        QFETCH(QVariantList, position);
        QFETCH(QStringList, texts);
        QFETCH(bool, button);
        QFETCH(quint32, textColor);
        const Element element(xml.toUtf8().constData());
        SecureImageLoader loader(element.node());
        QCOMPARE((QVariantList {loader.imageX(), loader.imageY(), loader.imageWidth(),
                                loader.imageHeight()}),
                 position);
        QCOMPARE((QStringList {loader.path(), loader.imageName(), loader.imageTargetId(),
                               loader.imageOnClick(), loader.imageText()}),
                 texts);
        QCOMPARE(loader.imageIsButton(), button);
        QCOMPARE(loader.imageTextColor(), textColor);
    }

    void stretchedOnlyWithBothSides_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("own size") << "<Image>p.png</Image>" << QSizeF(120, 80);
        QTest::newRow("width only") << "<Image width='300'>p.png</Image>" << QSizeF(120, 80);
        QTest::newRow("height only") << "<Image height='200'>p.png</Image>" << QSizeF(120, 80);
        QTest::newRow("both") << "<Image width='300' height='200'>p.png</Image>"
                              << QSizeF(300, 200);
        QTest::newRow("movie, own size") << "<Flash width='300'>m.swf</Flash>" << QSizeF(100, 50);
        QTest::newRow("movie, both")
            << "<Flash width='300' height='200'>m.swf</Flash>" << QSizeF(300, 200);
    }

    void stretchedOnlyWithBothSides()
    {
        QFETCH(QString, xml);
        QFETCH(QSizeF, shown);
        _fixture->writePicture(QStringLiteral("p.png"), QSize(120, 80));
        writeMovie(QStringLiteral("m.qml"), 100, 50);
        const Element element(xml.toUtf8().constData());
        auto *loader = new SecureImageLoader(element.node(), _fixture->stage());
        loader->loadImage();
        QVERIFY(StageFixture::settle([&] { return settled(loader); }));
        QVERIFY2(loader->content(), qPrintable(loader->errorString()));
        QCOMPARE(loader->size(), shown);
        // What is drawn covers that box, whatever the kind of content.
        QQuickItem *content = loader->content();
        const QRectF drawn = content->mapRectToItem(loader, QRectF(QPointF(0, 0), content->size()));
        QCOMPARE(drawn.size(), shown);
        delete loader;
    }

    void leavingTheWindowUnloads_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("kept");
        QTest::newRow("picture") << "Linux"
                                 << "p.png" << false;
        QTest::newRow("movie") << "Android"
                               << "m.swf" << false;
        QTest::newRow("picture on iOS") << "iOS"
                                        << "p.png" << false;
        QTest::newRow("movie on iOS") << "iOS"
                                      << "m.SWF" << true;
    }

    void leavingTheWindowUnloads()
    {
        QFETCH(QString, system);
        QFETCH(QString, file);
        QFETCH(bool, kept);
        runOn(system);
        _fixture->writePicture(QStringLiteral("p.png"), QSize(20, 20));
        writeMovie(QStringLiteral("m.qml"), 100, 50);
        auto *loader = new SecureLoader(_fixture->stage());
        loader->load(file);
        QVERIFY(StageFixture::settle([&] { return settled(loader); }));
        const QPointer<QQuickItem> content = loader->content();
        QVERIFY(content);
        auto *movie = qobject_cast<platform::MovieClip *>(content.data());
        QCOMPARE(movie != nullptr, file.endsWith("swf", Qt::CaseInsensitive));
        if (movie)
            QVERIFY(movie->isPlaying());

        loader->setParentItem(nullptr);
        QCOMPARE(loader->content() == content, kept);
        QCOMPARE(loader->status(),
                 kept ? ContentLoader::Status::Ready : ContentLoader::Status::Empty);
        if (movie)
            QCOMPARE(movie->isPlaying(), kept);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(!content.isNull(), kept);
        delete loader;
    }

    void managerKeepsMoviesOnIOS_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("same");
        QTest::newRow("movie on iOS") << "iOS"
                                      << "m.swf" << true;
        QTest::newRow("picture on iOS") << "iOS"
                                        << "p.png" << false;
        QTest::newRow("movie on Android") << "Android"
                                          << "m.swf" << false;
        QTest::newRow("movie on Linux") << "Linux"
                                        << "m.swf" << false;
    }

    void managerKeepsMoviesOnIOS()
    {
        QFETCH(QString, system);
        QFETCH(QString, path);
        QFETCH(bool, same);
        runOn(system);
        _fixture->writePicture(QStringLiteral("p.png"), QSize(20, 20));
        writeMovie(QStringLiteral("m.qml"), 100, 50);
        auto firstOwner = std::make_unique<QObject>();
        QObject secondOwner;
        QList<ContentLoader *> completed;
        const auto record = [&completed](ContentLoader *loader) {
            completed << loader;
        };

        ContentLoader *first = LoaderManager::load(path, firstOwner.get(), record);
        QVERIFY(first);
        QVERIFY(completed.isEmpty());
        QVERIFY(StageFixture::settle([&] { return completed.size() == 1; }));
        QCOMPARE(completed.first(), first);
        first->setObjectName("first");
        // The room moves on: whoever loaded it first is gone.
        const QPointer<ContentLoader> firstAlive(first);
        firstOwner.reset();
        QCOMPARE(!firstAlive.isNull(), same);

        ContentLoader *second = LoaderManager::load(path, &secondOwner, record);
        QCOMPARE(second->objectName() == "first", same);
        // Even the kept loader calls back only after load() has returned.
        QCOMPARE(completed.size(), 1);
        QVERIFY(StageFixture::settle([&] { return completed.size() == 2; }));
        QCOMPARE(completed.last(), second);
        QVERIFY(second->content());
        QCOMPARE(LoaderManager::cached(path) == second, same);
    }

    void managerFailures_data()
    {
        QTest::addColumn<bool>("secure");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withErrorCallback");
        QTest::addColumn<int>("errorCalls");
        QTest::addColumn<bool>("logged");
        QTest::newRow("plain loader, callback") << false << "missing.swf" << true << 1 << false;
        QTest::newRow("plain loader, no callback") << false << "missing.swf" << false << 0 << true;
        QTest::newRow("secure loader, missing file") << true << "missing.swf" << true << 0 << false;
        QTest::newRow("secure loader, bad bytes") << true << "broken.jpg" << true << 1 << false;
    }

    void managerFailures()
    {
        QFETCH(bool, secure);
        QFETCH(QString, path);
        QFETCH(bool, withErrorCallback);
        QFETCH(int, errorCalls);
        QFETCH(bool, logged);
        runOn(QStringLiteral("iOS"));
        QFile broken(QDir(_fixture->courseDir()).filePath(QStringLiteral("broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QObject owner;
        int completions = 0;
        QStringList errors;
        LoaderManager::ErrorCallback onError;
        if (withErrorCallback)
            onError = [&errors](const QString &failure) {
                errors << failure;
            };
        LoaderManager::LoaderClass loaderClass;
        if (secure)
            loaderClass = [] {
                return new SecureLoader;
            };
        ContentLoader *loader = LoaderManager::load(
            path, &owner, [&completions](ContentLoader *) { ++completions; }, onError, loaderClass);
        QCOMPARE(qobject_cast<SecureLoader *>(loader) != nullptr, secure);
        std::unique_ptr<QSignalSpy> fetchFailed;
        if (secure)
            fetchFailed = std::make_unique<QSignalSpy>(static_cast<SecureLoader *>(loader),
                                                       &SecureLoader::fetchFailed);
        QVERIFY(StageFixture::settle([&] { return settled(loader); }));
        StageFixture::settle();
        QCOMPARE(completions, 0);
        QCOMPARE(errors.size(), errorCalls);
        const bool fetchFailure = path.startsWith("missing");
        if (errorCalls)
            QVERIFY(!errors.first().isEmpty());
        if (fetchFailed)
            QCOMPARE(fetchFailed->size(), fetchFailure ? 1 : 0);
        QCOMPARE(StageFixture::log().join('\n').contains("> LoaderManager > load > "), logged);
        // Only loads that worked are kept.
        QCOMPARE(LoaderManager::cached(path), nullptr);
    }

    void loaderImageLoadsTheRecordsPicture_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("raised");
        QTest::newRow("picture") << "<img x='5' y='6'>p.png</img>" << 1;
        QTest::newRow("empty path") << "<img x='5' y='6'></img>" << 0;
        QTest::newRow("none") << "" << 0;
        QTest::newRow("missing file") << "<img>missing.png</img>" << 0;
    }

    void loaderImageLoadsTheRecordsPicture()
    {
        QFETCH(QString, picture);
        QFETCH(int, raised);
        _fixture->writePicture(QStringLiteral("p.png"), QSize(64, 48));
        const Element screen(
            ("<screen><screen_id>2</screen_id>" + picture + "</screen>").toUtf8().constData());
        auto *view = new LoaderImage(course::ScreenInfo(screen.node()), _fixture->stage());
        int events = 0;
        view->addEventListener(LoaderImage::IMAGE_LOAD, [&events](platform::Event &) { ++events; });
        StageFixture::settle();
        QCOMPARE(events, raised);
        QCOMPARE(view->loader()->content() != nullptr, raised == 1);
        if (picture.isEmpty() || picture.contains("></img>"))
            QCOMPARE(view->loader()->status(), ContentLoader::Status::Empty);
        if (raised)
            QCOMPARE(view->size(), QSizeF(64, 48));
        delete view;
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Clock::useVirtualTime();
    TestLoaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loaders.moc"

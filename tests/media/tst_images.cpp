#include "fixture.h"

#include "common/events/ScreenEvent.h"
#include "media/Evaluator.h"
#include "media/Image.h"
#include "media/SecureImageLoader.h"
#include "platform/Clock.h"
#include "platform/LocalStore.h"
#include "platform/MouseEvent.h"
#include "platform/PageBridge.h"
#include "platform/PaintedView.h"
#include "platform/ScriptWatchdog.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "tracking/SCORM.h"
#include "tracking/Variables.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <pugixml.hpp>

using media::Evaluator;
using media::Image;
using media::SecureImageLoader;
using platform::Clock;
using tracking::SCORM;
using tracking::Variables;

namespace {

// The course's picture element with the given attributes (written through the XML API, so that
// scripts keep their line breaks).
pugi::xml_node pictureElement(pugi::xml_document &document, const QVariantMap &attributes)
{
    pugi::xml_node element = document.append_child("Image_1");
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        element.append_attribute(it.key().toUtf8().constData())
            = it.value().toString().toUtf8().constData();
    element.text() = "pics/button.png";
    return element;
}

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

    std::unique_ptr<StageFixture> _fixture;
    QTemporaryDir _data;
    platform::View *_holder = nullptr;
    QStringList _navigations;
    pugi::xml_document _document;

    QJsonObject storeFile() const
    {
        QFile file(QDir(_data.path()).filePath(QStringLiteral("room.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // A loaded picture of 200 x 100 at its element's place, shown in the holder.
    Image *showPicture(const QVariantMap &attributes)
    {
        auto *loader = new SecureImageLoader(pictureElement(_document, attributes));
        loader->loadImage();
        if (!StageFixture::settle([loader] { return loader->content() != nullptr; }))
            return nullptr;
        auto *image = new Image(loader);
        _holder->addChild(image);
        return image;
    }

    void click(QQuickItem *item, QPointF at = {})
    {
        if (at.isNull())
            at = QPointF(item->width() / 2, item->height() / 2);
        QTest::mouseClick(_fixture->window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }

private Q_SLOTS:
    void init()
    {
        _fixture = std::make_unique<StageFixture>();
        _fixture->writePicture(QStringLiteral("pics/button.png"), QSize(200, 100));
        Evaluator::reset();
        Variables::reset();
        SCORM::reset();
        platform::LocalStore::closeAll();
        platform::LocalStore::setDataDirectory(_data.path());
        QFile::remove(QDir(_data.path()).filePath(QStringLiteral("room.json")));
        platform::PageBridge::install(nullptr);
        SCORM::initialize();
        SCORM::load();
        Variables::setDeclarations({{QStringLiteral("clicks"), QStringLiteral("0")},
                                    {QStringLiteral("score"), QStringLiteral("5")}});
        Variables::getInstance();
        _holder = new platform::View(_fixture->stage());
        _holder->setObjectName(QStringLiteral("imageHolder"));
        _navigations.clear();
        _fixture->stage()->addEventListener(
            common::ScreenEvent::NAVIGATE_TO, [this](platform::Event &event) {
                _navigations << static_cast<common::ScreenEvent &>(event).id;
            });
        _document.reset();
    }

    void cleanup()
    {
        delete _holder;
        Evaluator::reset();
        Variables::reset();
        SCORM::reset();
        platform::LocalStore::closeAll();
        _fixture.reset();
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("targetId");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("navigations");
        QTest::addColumn<QString>("variables");
        QTest::addColumn<QVariant>("stored"); // "clicks" in the store file; invalid: absent
        QTest::addColumn<QString>("logged");

        QTest::newRow("target, no script")
            << "5"
            << "" << QStringList {"5"} << "clicks:0, score:5" << QVariant() << "";
        QTest::newRow("script picks the target") << ""
                                                 << "data.targetId = \"12\";" << QStringList {"12"}
                                                 << "clicks:0, score:5" << QVariant(0) << "";
        QTest::newRow("counts a click")
            << "3"
            << "data.clicks += 1;" << QStringList {"3"} << "clicks:1, score:5" << QVariant(1) << "";
        QTest::newRow("new names are dropped")
            << ""
            << "data.clicks = 2;\ndata.bonus = 10;" << QStringList {} << "clicks:2, score:5"
            << QVariant(2) << "";
        QTest::newRow("throws after a change")
            << "4"
            << "data.clicks = 7;\nnull.x;" << QStringList {"4"} << "clicks:7, score:5"
            << QVariant(7)
            << "> Image > clickHandler > 2,TypeError,Cannot read property 'x' of null";
        QTest::newRow("throws a text")
            << ""
            << "data.score = 1; throw 'no luck';" << QStringList {} << "clicks:0, score:1"
            << QVariant(0) << "> Image > clickHandler > 0,Error,no luck";
        QTest::newRow("does not compile")
            << "4"
            << "data.clicks = 9;\nvar = ;" << QStringList {} << "clicks:0, score:5" << QVariant()
            << "> Evaluator > eval > the script does not compile: SyntaxError at line 2";
        QTest::newRow("annotated")
            << ""
            << "var n:int = data.clicks;\nfunction add(a:Number, b:Number):Number {\n"
               "  return a + b;\n}\nvar o:Object = {k: n > 0 ? 1 : 2};\ndata.clicks = add(n, o.k);"
            << QStringList {} << "clicks:2, score:5" << QVariant(2) << "";
        QTest::newRow("no Qt") << "6"
                               << "Qt.openUrlExternally('https://example.com/');\ndata.clicks = 1;"
                               << QStringList {"6"} << "clicks:0, score:5" << QVariant(0)
                               << "> Image > clickHandler > 1,ReferenceError,Qt is not defined";
        QTest::newRow("no XMLHttpRequest")
            << ""
            << "var r = new XMLHttpRequest();\nr.open('GET', 'https://example.com/');"
            << QStringList {} << "clicks:0, score:5" << QVariant(0)
            << "> Image > clickHandler > 1,ReferenceError,XMLHttpRequest is not defined";
        QTest::newRow("no import") << "6"
                                   << "import('file:///etc/hosts');\ndata.clicks = 1;"
                                   << QStringList {} << "clicks:0, score:5" << QVariant()
                                   << "> Evaluator > eval > the script does not compile";
    }

    void clicks()
    {
        QFETCH(QString, targetId);
        QFETCH(QString, script);
        QFETCH(QStringList, navigations);
        QFETCH(QString, variables);
        QFETCH(QVariant, stored);
        QFETCH(QString, logged);
        QVariantMap attributes;
        if (!targetId.isEmpty())
            attributes.insert(QStringLiteral("targetId"), targetId);
        if (!script.isEmpty())
            attributes.insert(QStringLiteral("onClick"), script);
        Image *image = showPicture(attributes);
        QVERIFY(image);
        QVERIFY(image->handCursor());
        click(image);
        // A script runs after the click has been handled.
        if (!script.isEmpty())
            QVERIFY(_navigations.isEmpty());
        StageFixture::settle();
        QCOMPARE(_navigations, navigations);
        QCOMPARE(Variables::getInstance().toString(), variables);
        const QJsonObject store = storeFile();
        QCOMPARE(store.contains(u"clicks"), stored.isValid());
        if (stored.isValid())
            QCOMPARE(store.value(u"clicks").toDouble(), stored.toDouble());
        QVERIFY(!store.contains(u"bonus"));
        const QString log = StageFixture::log().join(QLatin1Char('\n'));
        if (logged.isEmpty())
            QVERIFY2(!log.contains(u"> Image >") && !log.contains(u"> Evaluator >"),
                     qPrintable(log));
        else
            QVERIFY2(log.contains(logged), qPrintable(log));
    }

    // A picture button lightens under the pointer and darkens while pressed; its picture's own
    // pixels take the tint, and it is named for the keyboard and screen readers.
    void aButtonShowsHoverAndPressedLooks()
    {
        Image *image = showPicture({{QStringLiteral("targetId"), QStringLiteral("7")}});
        QVERIFY(image);
        QCOMPARE(image->accessibleName(), QStringLiteral("Go to screen 7"));
        QVERIFY(image->tabIndex() >= 0);
        // The picture the loader shows, somewhere below the button.
        std::function<platform::PaintedView *(QQuickItem *)> pictureIn = [&](QQuickItem *item) {
            if (auto *painted = qobject_cast<platform::PaintedView *>(item))
                return painted;
            for (QQuickItem *child : item->childItems()) {
                if (platform::PaintedView *found = pictureIn(child))
                    return found;
            }
            return static_cast<platform::PaintedView *>(nullptr);
        };
        platform::PaintedView *picture = pictureIn(image);
        QVERIFY(picture);
        QCOMPARE(image->look(), QStringLiteral("up"));
        const QPoint middle = image->mapToScene(QPointF(100, 50)).toPoint();
        // From outside: an earlier test may have left the pointer where the picture is now.
        QTest::mouseMove(_fixture->window(), QPoint(600, 400));
        StageFixture::settle();
        QTest::mouseMove(_fixture->window(), middle);
        StageFixture::settle();
        QCOMPARE(image->look(), QStringLiteral("over"));
        QCOMPARE(picture->tint()->color, QColor(Qt::white));
        QCOMPARE(picture->tint()->amount, Image::OVER_TINT);
        QTest::mousePress(_fixture->window(), Qt::LeftButton, {}, middle);
        QCOMPARE(image->look(), QStringLiteral("pressed"));
        QVERIFY(picture->tint()->color.lightness() < 50);
        QTest::mouseRelease(_fixture->window(), Qt::LeftButton, {}, middle);
        QCOMPARE(image->look(), QStringLiteral("over"));
        QTest::mouseMove(_fixture->window(), QPoint(600, 400));
        StageFixture::settle();
        QCOMPARE(image->look(), QStringLiteral("up"));
        QCOMPARE(picture->tint()->amount, 0.0);
    }

    void endlessScriptIsStopped()
    {
        QCOMPARE(platform::ScriptWatchdog::limit(), platform::ScriptWatchdog::DEFAULT_LIMIT_MS);
        Image *image = showPicture(
            {{QStringLiteral("targetId"), QStringLiteral("8")},
             {QStringLiteral("onClick"), QStringLiteral("data.clicks = 5;\nwhile (true) {}")}});
        QVERIFY(image);
        click(image);
        StageFixture::settle();
        // Reported, and what the script had done by then is kept, as after an error.
        QVERIFY(StageFixture::log().join('\n').contains("> Image > clickHandler > 0,Error,"
                                                        + platform::ScriptWatchdog::errorText()));
        QCOMPARE(Variables::getInstance().toString(), QStringLiteral("clicks:5, score:5"));
        QCOMPARE(_navigations, QStringList {"8"});
    }

    // Script code that runs when the room reads what the script left: still under the watchdog.
    void hostileValuesAreStopped_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("logged");
        QTest::newRow("looping getter in the data")
            << "Object.defineProperty(data, 'score', {enumerable: true,\n"
               "  get: function () { for (;;) {} }});"
            << "";
        QTest::newRow("looping message") << "throw {get message() { for (;;) {} }};"
                                         << "> Image > clickHandler > 0,";
        QTest::newRow("looping text") << "throw {toString: function () { for (;;) {} }};"
                                      << "> Image > clickHandler > 0,Error,";
        QTest::newRow("looping getter on every object")
            << "Object.defineProperty(Object.prototype, 'complete',\n"
               "  {get: function () { for (;;) {} }});\nthrow new Error('late');"
            << "> Image > clickHandler > 3,Error,late";
        QTest::newRow("looping setter on every array")
            << "Object.defineProperty(Array.prototype, '0',\n"
               "  {set: function (v) { for (;;) {} }, get: function () { for (;;) {} }});"
            << "";
        QTest::newRow("data nested deeper than the stack")
            << "var d = data.deep = {};\nfor (var i = 0; i < 200000; ++i) d = d.x = {};\n"
               "data.clicks = 4;"
            << "";
        QTest::newRow("notifies in a loop")
            << "for (;;) { evaluator.handleError(1); evaluator.handleComplete(); }"
            << "more calls of handleError and handleComplete were left out";
    }

    void hostileValuesAreStopped()
    {
        QFETCH(QString, script);
        QFETCH(QString, logged);
        platform::ScriptWatchdog::setLimit(100);
        Image *image = showPicture({{QStringLiteral("targetId"), QStringLiteral("2")},
                                    {QStringLiteral("onClick"), script}});
        QVERIFY(image);
        click(image);
        StageFixture::settle();
        platform::ScriptWatchdog::setLimit(platform::ScriptWatchdog::DEFAULT_LIMIT_MS);
        // The room got its answer and goes on.
        QCOMPARE(_navigations, QStringList {"2"});
        if (!logged.isEmpty())
            QVERIFY(StageFixture::log().join('\n').contains(logged));
    }

    void pictureWithoutActionIgnoresClicks()
    {
        Image *image = showPicture({{QStringLiteral("text"), QStringLiteral("Look")}});
        QVERIFY(image);
        QVERIFY(!image->isButton());
        QVERIFY(!image->handCursor());
        QCOMPARE(image->label(), nullptr);
        int clicks = 0;
        image->addEventListener(platform::MouseEvent::CLICK,
                                [&clicks](platform::Event &) { ++clicks; });
        click(image);
        StageFixture::settle();
        // The picture is one target, and nothing comes of the click.
        QCOMPARE(clicks, 1);
        QVERIFY(_navigations.isEmpty());
    }

    void buttonLabel()
    {
        Image *image = showPicture({{QStringLiteral("targetId"), QStringLiteral("5")},
                                    {QStringLiteral("text"), QStringLiteral("Continue")},
                                    {QStringLiteral("textColor"), QStringLiteral("#FF0000")}});
        QVERIFY(image);
        QCOMPARE(image->objectName(), QStringLiteral("Image_1"));
        QCOMPARE(image->position(), QPointF(0, 0));
        platform::View *label = image->label();
        QVERIFY(label);
        auto *txt = label->child<platform::TextField>(QStringLiteral("txt"));
        QVERIFY(txt);
        QCOMPARE(txt->text(), QStringLiteral("Continue"));
        QCOMPARE(txt->color(), QColor(0xff, 0, 0));
        QVERIFY(!txt->wordWrap());
        QVERIFY(!txt->multiline());
        // Centred on the picture: the text's box around its middle.
        const QRectF box = txt->mapRectToItem(image, QRectF(0, 0, txt->width(), txt->height()));
        QCOMPARE(box.center().x(), 100.0);
        QVERIFY(qAbs(box.center().y() - 50.0) <= 0.5);
        QVERIFY(box.width() < 200);
        // A click on the label is a click on the picture.
        click(txt, QPointF(txt->width() / 2, txt->height() / 2));
        StageFixture::settle();
        QCOMPARE(_navigations, QStringList {"5"});
    }

    void evaluatorNotifiesLater()
    {
        Evaluator *first = Evaluator::getInstance();
        Evaluator *second = Evaluator::getInstance();
        QCOMPARE(first->id(), 0);
        QCOMPARE(second->id(), 1);
        QCOMPARE(Evaluator::getInstance(1), second);
        QCOMPARE(Evaluator::getInstance(7), nullptr);
        QStringList seen;
        connect(second, &Evaluator::errorOccurred, this, [&seen](const QString &t) { seen << t; });
        connect(second, &Evaluator::completed, this, [&seen] { seen << "complete"; });
        // The script finds its evaluator by id; the data is a copy.
        QVariantMap data {{QStringLiteral("n"), 1}};
        second->eval(QStringLiteral("data.n = evaluator.id + Evaluator.getInstance(\"1\").id;\n"
                                    "evaluator.id = 9;\nthrow new RangeError('late');"),
                     data);
        QVERIFY(seen.isEmpty());
        StageFixture::settle();
        QCOMPARE(seen, (QStringList {"3,RangeError,late", "complete"}));
        QCOMPARE(second->data().value(u"n"_qs).toInt(), 2);
        QCOMPARE(data.value(u"n"_qs).toInt(), 1);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Clock::useVirtualTime();
    TestImages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_images.moc"

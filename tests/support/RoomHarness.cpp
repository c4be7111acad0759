#include "RoomHarness.h"

#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "room/Room.h"
#include "room/ScreenNavigator.h"
#include "tracking/SCORM.h"
#include "tracking/Variables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

namespace {
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}
void collect(const QString &line)
{
    logLines() << line;
}
} // namespace

RoomHarness::RoomHarness()
{
    platform::Clock::useVirtualTime();
    platform::setLogSink(&collect);
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory(_data.path());
    _window = std::make_unique<QQuickWindow>();
    _window->resize(1070, 650);
    _stage = std::make_unique<platform::Stage>(_window.get());
    _window->show();
    logLines().clear();
}

RoomHarness::~RoomHarness()
{
    delete _room;
    _stage.reset();
    _window.reset();
    tracking::SCORM::reset();
    tracking::Variables::reset();
    platform::LocalStore::closeAll();
    platform::Clock::instance().setFrameRate(platform::Clock::DEFAULT_FRAME_RATE);
}

QString RoomHarness::writeCourse(const QString &screens, const QStringList &menu,
                                 const QString &sections)
{
    // Without a finish screen every screen would complete the course and hide the next button.
    const QString scorm = sections.contains(QLatin1String("<scorm>"))
        ? QString()
        : QStringLiteral("<scorm><screen_scorm_finish>99</screen_scorm_finish></scorm>");
    QString items;
    for (const QString &id : menu)
        items += QStringLiteral("<item item_url=\"%1\" item_label=\"Screen %1\"/>").arg(id);
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<screens>"
                                        "<background><menu>%1</menu></background>%2%3</screens>\n")
                             .arg(items, screens, sections + scorm);
    QDir(_course.path()).mkpath(QStringLiteral("xml"));
    QFile file(_course.filePath(QStringLiteral("xml/information.xml")));
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return _course.path();
}

void RoomHarness::writePicture(const QString &relativePath, const QSize &size, const QColor &color)
{
    const QString path = _course.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path);
}

room::Room *RoomHarness::start(bool authoring, bool relativeCoursePath)
{
    const QFileInfo course(_course.path());
    QString base = _course.path();
    if (authoring)
        base = relativeCoursePath ? course.absolutePath() : QStringLiteral("/");
    platform::CourseFiles::setCurrent(platform::CourseFiles(base));
    _room = room::Room::create();
    if (!_room)
        return nullptr;
    if (authoring)
        _room->setCoursePath(relativeCoursePath ? course.fileName() : _course.path());
    _room->openPage = [](const QUrl &) {
    };
    _stage->addChild(_room);
    settle();
    return _room;
}

room::ScreenNavigator *RoomHarness::navigator() const
{
    return _room ? _room->screenNavigator() : nullptr;
}

void RoomHarness::settle()
{
    for (int round = 0; round < 60; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::Clock::instance().advance(0);
        if (round > 4 && (!_room || !_room->isFetching()))
            break;
    }
}

void RoomHarness::advance(qint64 ms)
{
    auto &clock = platform::Clock::instance();
    const qint64 end = clock.now() + ms;
    while (clock.now() < end) {
        clock.advance(std::min<qint64>(end - clock.now(), 10));
        settle();
    }
}

void RoomHarness::key(int code, Qt::KeyboardModifiers modifiers, bool press, bool release)
{
    if (press) {
        QKeyEvent event(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(_window.get(), &event);
    }
    if (release) {
        QKeyEvent event(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(_window.get(), &event);
    }
}

QStringList RoomHarness::takeLog()
{
    QStringList lines = logLines();
    logLines().clear();
    return lines;
}

QString screenXml(const QString &id, const QString &children, int templateNumber)
{
    const QString number = templateNumber
        ? QStringLiteral("<Template>%1</Template>").arg(templateNumber)
        : QString();
    return QStringLiteral("<screen><screen_id>%1</screen_id>%2%3</screen>")
        .arg(id, number, children);
}

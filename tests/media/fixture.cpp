#include "fixture.h"

#include "platform/Clock.h"
#include "platform/CourseFiles.h"
#include "platform/Log.h"
#include "platform/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

namespace {
void collect(const QString &line)
{
    StageFixture::log() << line;
}
} // namespace

QStringList &StageFixture::log()
{
    static QStringList lines;
    return lines;
}

StageFixture::StageFixture(const QSize &windowSize)
    : _window(std::make_unique<QQuickWindow>())
{
    log().clear();
    platform::setLogSink(collect);
    _window->resize(windowSize);
    _stage = new platform::Stage(_window.get());
    _window->show();
    platform::CourseFiles::setCurrent(platform::CourseFiles(_dir.path()));
    QCoreApplication::processEvents();
}

StageFixture::~StageFixture()
{
    delete _stage;
    _window.reset();
    platform::CourseFiles::setCurrent(platform::CourseFiles());
    platform::setLogSink(nullptr);
}

void StageFixture::resizeWindow(const QSize &size)
{
    _window->resize(size);
    // The content item follows the window's size synchronously on the offscreen platform;
    // processing events covers platforms that report it later.
    processUntil([&] { return _window->contentItem()->size() == QSizeF(size); });
}

QString StageFixture::writePicture(const QString &relativePath, const QSize &size,
                                   const QColor &from, const QColor &to) const
{
    const QString path = QDir(_dir.path()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    image.save(path, "PNG");
    return path;
}

bool StageFixture::settle(const std::function<bool()> &done, int turns)
{
    const auto finished = [&done] {
        return done && done();
    };
    for (int i = 0; i < turns && !finished(); ++i) {
        QCoreApplication::processEvents();
        platform::Clock::instance().advance(0);
    }
    return finished();
}

bool StageFixture::processUntil(const std::function<bool()> &done, int turns)
{
    for (int i = 0; i < turns && !done(); ++i)
        QCoreApplication::processEvents();
    return done();
}

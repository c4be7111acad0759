#pragma once

#include <QImage>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace platform {
class Stage;
}

// An offscreen window with a stage of the default scene, and a course folder in a temporary
// directory where tests put the pictures they make.
class StageFixture
{
public:
    explicit StageFixture(const QSize &windowSize = {1070, 650});
    ~StageFixture();

    QQuickWindow *window() const { return _window.get(); }
    platform::Stage *stage() const { return _stage; }
    void resizeWindow(const QSize &size);

    QString courseDir() const { return _dir.path(); }
    // Writes a picture of the given size (a soft gradient) to the course folder.
    QString writePicture(const QString &relativePath, const QSize &size,
                         const QColor &from = QColor("#5b8def"),
                         const QColor &to = QColor("#1e3a8a")) const;

    // Lets queued work (file loads) run; returns when the predicate holds or after a number of
    // event-loop turns.
    static bool processUntil(const std::function<bool()> &done, int turns = 200);
    // The same, letting what is due now on the virtual clock run too (zero-delay timers); with
    // no predicate, every turn is taken.
    static bool settle(const std::function<bool()> &done = {}, int turns = 200);

    // Debug lines written since the fixture was made.
    static QStringList &log();

private:
    std::unique_ptr<QQuickWindow> _window;
    platform::Stage *_stage = nullptr;
    QTemporaryDir _dir;
};

int runAlertTests(int argc, char **argv);
int runLoadingTests(int argc, char **argv);
int runVideoPlayerTests(int argc, char **argv);
int runNarratorTests(int argc, char **argv);

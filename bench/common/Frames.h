#pragma once

// Frames drawn as a learner's window draws them: the window's own render loop polishes, syncs
// and renders after an update (only what changed, on the software renderer), and each frame's
// time runs from its beginning to its swap.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <vector>

namespace benchframes {

// CPU time of the whole process, in ms.
inline double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Records the time of every frame the window draws.
class FrameMeter : public QObject
{
public:
    explicit FrameMeter(QQuickWindow *window)
        : _window(window)
    {
        _clock.start();
        connect(
            window, &QQuickWindow::beforeFrameBegin, this,
            [this] { _frameStart = _clock.nsecsElapsed(); }, Qt::DirectConnection);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (_frameStart >= 0)
                    _frames.push_back(double(_clock.nsecsElapsed() - _frameStart) / 1e6);
                _frameStart = -1;
                ++_swapped;
            },
            Qt::DirectConnection);
    }

    // Asks for a frame and lets the event loop run until it is drawn; false when none came.
    // The loop sleeps while it waits (the window's update request comes on a timer), as a
    // learner's would: polling would add its own CPU to the process time that Next is judged by.
    bool draw(int timeoutMs = 2000)
    {
        const long before = _swapped;
        _window->update();
        if (_swapped != before)
            return true;
        QEventLoop loop;
        const QMetaObject::Connection swapped = connect(
            _window, &QQuickWindow::frameSwapped, &loop, [&loop] { loop.quit(); },
            Qt::QueuedConnection);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(swapped);
        return _swapped != before;
    }
    // Frames drawn since the last take, in ms each.
    std::vector<double> take()
    {
        std::vector<double> frames;
        frames.swap(_frames);
        return frames;
    }
    long swapped() const { return _swapped; }

    // Runs `work` and draws the frame it leads to: the time of the work and of the frame's
    // sync and render, in ms; -1 when no frame came.
    template<typename Work>
    double timeFrame(Work work)
    {
        take();
        QElapsedTimer timer;
        timer.start();
        work();
        const double worked = double(timer.nsecsElapsed()) / 1e6;
        if (!draw())
            return -1;
        const std::vector<double> drawn = take();
        return drawn.empty() ? -1 : worked + drawn.back();
    }

private:
    QQuickWindow *_window;
    QElapsedTimer _clock;
    qint64 _frameStart = -1;
    std::vector<double> _frames;
    long _swapped = 0;
};

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double maximum(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace benchframes

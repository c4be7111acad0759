#pragma once

#include <QString>
#include <QThread>

namespace platform {

// Reads standard input line by line off the main thread, so that a program driven by a script
// (the drive modes, test hosts) takes each line as it comes. Not to be parented to the
// application: a script that keeps its end of the pipe open leaves the reader blocked, and
// destroying a running thread aborts.
class StdinReader : public QThread
{
    Q_OBJECT
public:
    using QThread::QThread;

Q_SIGNALS:
    // One line, without its line break.
    void line(const QString &text);
    // Standard input has ended.
    void ended();

protected:
    void run() override;
};

} // namespace platform

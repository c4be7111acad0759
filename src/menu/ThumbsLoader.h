#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace menu {

class ThumbButton;

// Loads the pictures of a list of thumbnail buttons strictly one after another: each from the
// thumbnails folder, and when that fails from the images folder into the same button. A button
// that fails in both (or names no thumbnail, or gets no answer within the time limit) is marked
// failed and counts as done. A button whose both attempts got no answer within the time limit
// means a silent server: the buttons after it are given up at once, so the menu, and with it the
// course, does not wait twice the time limit for each of them.
class ThumbsLoader : public QObject
{
    Q_OBJECT
public:
    // A picture that has not arrived by then has failed in that folder.
    static constexpr qint64 TIME_LIMIT_MS = 10000;

    // `owner` names the view in the debug lines.
    ThumbsLoader(const QString &owner, const QString &imagesFolder, const QString &thumbsFolder,
                 QObject *parent = nullptr);

    // Loads the buttons' pictures; thumbs holds each button's thumbnail file name.
    void start(const QList<ThumbButton *> &buttons, const QList<QString> &thumbs);
    // Stops a load in progress; no further signal comes.
    void stop();

    int done() const { return _done; }
    int total() const { return int(_buttons.size()); }
    bool isLoading() const { return _running; }

Q_SIGNALS:
    void loaded(menu::ThumbButton *button);
    void failed(menu::ThumbButton *button);
    // Every button is done (at once, through the event loop, for an empty list).
    void finished();

private:
    void loadCurrent(bool fromImagesFolder);
    void onFailed(const QString &message, bool fromImagesFolder);
    // Marks the current button failed, counts it done and goes on to the next.
    void giveUp(ThumbButton *button);
    void next();
    void scheduleNext();
    void endAttempt(ThumbButton *button);
    void note(const QString &detail) const;

    QString _owner;
    QString _imagesFolder;
    QString _thumbsFolder;
    QList<QPointer<ThumbButton>> _buttons;
    QList<QString> _thumbs;
    int _index = -1;
    int _done = 0;
    bool _running = false;
    quint64 _generation = 0;
    quint64 _timeLimit = 0;
    int _timeOuts = 0; // of the current button's attempts
    bool _silent = false;
};

} // namespace menu

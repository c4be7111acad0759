#include "media/Captions.h"
#include "media/Log.h"

#include "platform/CourseFiles.h"
#include "platform/HttpLoader.h"
#include "platform/Log.h"
#include "platform/TextField.h"

namespace media {

namespace {
void note(const char *operation, const QString &detail)
{
    platform::logDebug(lcMedia(), QStringLiteral("Captions"), QString::fromLatin1(operation),
                       detail);
}
} // namespace

Captions::Captions(QQuickItem *parent)
    : View(parent)
{
    // The strip lies over the scene's bottom edge: what is below it stays usable.
    setIgnoresPointer(true);
    setChildrenIgnorePointer(true);
}

void Captions::componentComplete()
{
    View::componentComplete();
    _bg = find<platform::View>(QStringLiteral("bg"));
    _field = find<platform::TextField>(QStringLiteral("txt"));
    if (_field) {
        _field->setWordWrap(true);
        _field->setMultiline(true);
        _bottom = _field->y() + _field->height();
    }
    setVisible(false);
}

void Captions::setTrack(const QString &mediaPath)
{
    if (mediaPath == _track)
        return;
    _track = mediaPath;
    _cues.clear();
    _captionFile = WebVtt::captionPath(mediaPath);
    if (_loader)
        _loader->cancel();
    show(QString());
    if (_captionFile.isEmpty())
        return;
    const auto url = platform::CourseFiles::current().resolve(_captionFile);
    if (!url)
        return;
    if (!_loader) {
        _loader = new platform::HttpLoader(this);
        _loader->setMaximumSize(WebVtt::MAX_SIZE);
        connect(_loader, &platform::HttpLoader::completed, this, &Captions::onLoaded);
        // Most media files come without captions: a missing file is no fault.
        connect(_loader, &platform::HttpLoader::securityError, this,
                [this](const QString &message) { note("load", _captionFile + ": " + message); });
    }
    _loader->load(*url);
}

void Captions::onLoaded(const QByteArray &bytes)
{
    QString error;
    QList<int> skipped;
    _cues = WebVtt::parse(bytes, &error, &skipped);
    if (!error.isEmpty()) {
        note("load", QStringLiteral("%1 cannot be read: %2").arg(_captionFile, error));
        return;
    }
    QString detail = QStringLiteral("%1: %2 cues").arg(_captionFile).arg(_cues.size());
    if (!skipped.isEmpty()) {
        QStringList lines;
        for (int line : std::as_const(skipped))
            lines << QString::number(line);
        detail += QStringLiteral(", cues left out at lines ") + lines.join(QStringLiteral(", "));
    }
    note("load", detail);
    setPosition(_position);
}

void Captions::setOn(bool on)
{
    _on = on;
    show(_on ? WebVtt::textAt(_cues, _position) : QString());
}

void Captions::setPosition(double seconds)
{
    _position = seconds;
    if (_on)
        show(WebVtt::textAt(_cues, seconds));
}

QString Captions::shownText() const
{
    return isVisible() ? _text : QString();
}

void Captions::show(const QString &text)
{
    if (text == _text && isVisible() == !text.isEmpty())
        return;
    _text = text;
    setVisible(!text.isEmpty());
    if (!_field || text.isEmpty())
        return;
    _field->setText(text);
    // The band grows upwards from its bottom edge with the lines of the cue.
    const qreal height = _field->textHeight() + 4;
    _field->setHeight(height);
    _field->setY(_bottom - height);
    if (_bg) {
        _bg->setY(_field->y() - PADDING);
        _bg->setHeight(height + 2 * PADDING);
    }
}

} // namespace media

/*
 * Loads settings from an XML document of the course into a map of text values, then serves them as
 * text or numbers with a caller's default. A fetch starts once the component is complete and again
 * when the source changes; it resolves the path, reads a local file or asks a server, and ends in
 * parse() or finish(). Each fetch takes a new generation number, so late results of an earlier one
 * are dropped. Failures also end in ready, with no values, so lookups fall back to defaults.
 */
#include "platform/CourseSettings.h"
#include "platform/CourseFiles.h"
#include "platform/HttpLoader.h"
#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace platform {

CourseSettings::CourseSettings(QObject *parent)
    : QObject(parent)
{ }

CourseSettings::~CourseSettings() = default;

void CourseSettings::setSource(const QString &source)
{
    if (source == _source)
        return;
    _source = source;
    Q_EMIT sourceChanged();
    // Before completion the source is only stored, so the initial bindings cause one fetch, not
    // two.
    if (_complete)
        fetch();
}

void CourseSettings::componentComplete()
{
    _complete = true;
    fetch();
}

double CourseSettings::number(const QString &key, double defaultValue) const
{
    bool ok = false;
    const double value = _values.value(key).toString().trimmed().toDouble(&ok);
    return ok && qIsFinite(value) ? value : defaultValue;
}

QString CourseSettings::text(const QString &key, const QString &defaultValue) const
{
    const auto found = _values.constFind(key);
    // An element that is present but empty gives empty text, not the default.
    return found == _values.cend() ? defaultValue : found->toString();
}

void CourseSettings::fetch()
{
    // Counted up before any return, so clearing the source also cancels a pending read.
    const quint64 generation = ++_generation;
    if (_http)
        _http->deleteLater();
    _values.clear();
    _ready = false;
    if (_source.isEmpty())
        return;
    const auto url = CourseFiles::current().resolve(_source);
    if (!url) {
        finish(QStringLiteral("refused path outside the course folder: %1").arg(_source));
        return;
    }
    if (url->isLocalFile()) {
        // Announced after the movie's construction, like a fetch from a server.
        QMetaObject::invokeMethod(
            this,
            [this, generation, path = url->toLocalFile()] {
                if (generation != _generation)
                    return;
                QFile file(path);
                if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
                    finish(QStringLiteral("%1: not found").arg(_source));
                    return;
                }
                if (file.size() > MAX_SIZE) {
                    finish(QStringLiteral("%1: larger than %2 bytes, not read")
                               .arg(_source)
                               .arg(MAX_SIZE));
                    return;
                }
                // The bound holds even if the file grows after the size check.
                parse(file.read(MAX_SIZE));
            },
            Qt::QueuedConnection);
        return;
    }
    _http = new HttpLoader(this);
    _http->setMaximumSize(MAX_SIZE);
    connect(_http, &HttpLoader::completed, this, [this, generation](const QByteArray &body) {
        if (generation == _generation)
            parse(body);
    });
    const auto failed = [this, generation](const QString &message) {
        if (generation == _generation)
            finish(_source + QStringLiteral(": ") + message);
    };
    connect(_http, &HttpLoader::ioError, this, failed);
    connect(_http, &HttpLoader::securityError, this, failed);
    _http->load(*url);
}

void CourseSettings::parse(const QByteArray &bytes)
{
    _values.clear();
    QXmlStreamReader reader(bytes);
    QStringList path;
    QString text;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            text.clear();
        } else if (token == QXmlStreamReader::Characters) {
            // One element's text may arrive in several pieces.
            text += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            // The root's children and grandchildren: "tile_width", "v2/tile_width".
            if (path.size() >= 2 && path.size() <= 3)
                _values.insert(path.mid(1).join(QLatin1Char('/')), text.trimmed());
            path.removeLast();
            // The parent starts afresh: after "v2/tile_width" is stored, "v2" itself gets only the
            // text that follows its last child.
            text.clear();
        }
    }
    if (reader.hasError()) {
        // All or nothing: values read before the error are dropped too.
        _values.clear();
        finish(QStringLiteral("%1: %2 (line %3): defaults used")
                   .arg(_source, reader.errorString())
                   .arg(reader.lineNumber()));
        return;
    }
    finish({});
}

void CourseSettings::finish(const QString &error)
{
    _error = error;
    if (!error.isEmpty())
        logDebug(lcPlatform(), QStringLiteral("CourseSettings"), QStringLiteral("load"), error);
    // Set before the signal, so handlers already see the final state.
    _ready = true;
    Q_EMIT readyChanged();
}

} // namespace platform

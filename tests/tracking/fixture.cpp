#include "fixture.h"

#include "platform/LocalStore.h"
#include "platform/Log.h"
#include "platform/PageBridge.h"
#include "tracking/SCORM.h"
#include "tracking/Variables.h"

#include <QFile>
#include <QJsonDocument>

namespace {
void collect(const QString &line)
{
    TrackingFixture::log() << line;
}
} // namespace

TrackingFixture::TrackingFixture()
{
    tracking::Variables::reset();
    tracking::SCORM::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory(_dir.path());
    platform::PageBridge::install(nullptr);
    log().clear();
    platform::setLogSink(collect);
}

TrackingFixture::~TrackingFixture()
{
    platform::setLogSink(nullptr);
    tracking::Variables::reset();
    tracking::SCORM::reset();
    platform::LocalStore::closeAll();
    platform::PageBridge::install(nullptr);
}

QStringList &TrackingFixture::log()
{
    static QStringList lines;
    return lines;
}

QString TrackingFixture::storeFile() const
{
    return _dir.filePath(QStringLiteral("room.json"));
}

void TrackingFixture::writeStoreFile(const QByteArray &contents) const
{
    QFile file(storeFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write the store file");
}

QJsonObject TrackingFixture::readStoreFile() const
{
    QFile file(storeFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {{QStringLiteral("<not a JSON object>"), true}};
    return document.object();
}

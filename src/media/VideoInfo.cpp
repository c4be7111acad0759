#include "media/VideoInfo.h"

#include "common/utils/numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace media {

namespace {

// A record value as a number; NaN when it is none.
double numberOf(const QVariant &value)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString)
        return common::parseWholeNumber(value.toString()).value_or(NaN);
    return common::isNumeric(value) ? value.toDouble() : NaN;
}

double realOf(const QVariant &value)
{
    const double number = numberOf(value);
    return std::isnan(number) ? 0 : number;
}

int intOf(const QVariant &value)
{
    const double number = numberOf(value);
    if (!std::isfinite(number))
        return 0;
    const double truncated = std::trunc(number);
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

QString textOf(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

} // namespace

const QStringList VideoInfo::PROPERTIES_LIST = {
    QStringLiteral("width"),       QStringLiteral("height"),       QStringLiteral("duration"),
    QStringLiteral("framerate"),   QStringLiteral("canSeekToEnd"), QStringLiteral("videodatarate"),
    QStringLiteral("videocodecid")};

const QVariantMap VideoInfo::PROPERTIES_LIB = VideoInfo::exportInfo(VideoInfo());

VideoInfo::VideoInfo(int width, int height, double duration, double framerate, bool canSeekToEnd,
                     int videodatarate, int videocodecid)
    : width(width)
    , height(height)
    , duration(duration)
    , framerate(framerate)
    , canSeekToEnd(canSeekToEnd)
    , videodatarate(videodatarate)
    , videocodecid(videocodecid)
{ }

VideoInfo VideoInfo::extract(const QVariantMap &record)
{
    VideoInfo info;
    auto take = [&record](const char *key, auto &field) {
        const auto it = record.constFind(QString::fromLatin1(key));
        if (it == record.cend())
            return;
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, int>)
            field = intOf(*it);
        else if constexpr (std::is_same_v<Field, bool>)
            field = it->toBool(); // "false", "0" and "" are false

        else
            field = realOf(*it);
    };
    take("width", info.width);
    take("height", info.height);
    take("duration", info.duration);
    take("framerate", info.framerate);
    take("canSeekToEnd", info.canSeekToEnd);
    take("videodatarate", info.videodatarate);
    take("videocodecid", info.videocodecid);
    return info;
}

QVariantMap VideoInfo::exportInfo(const VideoInfo &info)
{
    return {{QStringLiteral("width"), info.width},
            {QStringLiteral("height"), info.height},
            {QStringLiteral("duration"), info.duration},
            {QStringLiteral("framerate"), info.framerate},
            {QStringLiteral("canSeekToEnd"), info.canSeekToEnd},
            {QStringLiteral("videodatarate"), info.videodatarate},
            {QStringLiteral("videocodecid"), info.videocodecid}};
}

QString VideoInfo::toString() const
{
    const QStringList values = {QString::number(width),
                                QString::number(height),
                                textOf(duration),
                                textOf(framerate),
                                canSeekToEnd ? QStringLiteral("true") : QStringLiteral("false"),
                                QString::number(videodatarate),
                                QString::number(videocodecid)};
    QStringList pairs;
    for (qsizetype i = 0; i < PROPERTIES_LIST.size(); ++i)
        pairs << PROPERTIES_LIST.at(i) + QStringLiteral(": ") + values.at(i);
    return QStringLiteral("{ ") + pairs.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

} // namespace media

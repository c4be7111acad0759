#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Course folders a hostile course maker would send, made at test time.
namespace hostilecourse {

// A course whose first `refused` narrator files all leave the course folder, followed by one
// that is there: video/intro.mp4, a copy of `video`. False when the folder cannot be written.
inline bool writeRefusedNarrators(const QString &folder, int refused, const QString &video)
{
    const QDir dir(folder);
    if (!dir.mkpath("xml") || !dir.mkpath("video")
        || !QFile::copy(video, dir.filePath("video/intro.mp4")))
        return false;
    QByteArray xml = "<screens><background><menu><item item_url=\"s1\"/></menu></background>"
                     "<settings><preloader>1</preloader></settings>";
    for (int i = 1; i <= refused; ++i)
        xml += "<screen><screen_id>s" + QByteArray::number(i)
            + "</screen_id><Narrator>../outside/v.mp4</Narrator></screen>";
    xml += "<screen><screen_id>s0</screen_id><Narrator>video/intro.mp4</Narrator></screen>"
           "</screens>";
    QFile document(dir.filePath("xml/information.xml"));
    return document.open(QIODevice::WriteOnly) && document.write(xml) == xml.size();
}

} // namespace hostilecourse

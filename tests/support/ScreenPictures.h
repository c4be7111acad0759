// The screen-rendering tools' common step: the stage as the learner sees it, written to a PNG
// file in the output folder, with its path and size on standard output.
#pragma once

#include "platform/Stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>

namespace testsupport {

inline void writeScreenPicture(platform::Stage *stage, const QString &folder, const QString &name)
{
    QCoreApplication::processEvents();
    const QImage image = stage->grab();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    image.save(path);
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
}

} // namespace testsupport

#include "platform/FileWrite.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(const char *what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("create", errno);
        return false;
    }
    const auto fail = [&](const char *what, int code) {
        *error = systemError(what, code);
        ::unlink(temporary.constData());
        return false;
    };
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", code);
        }
        done += n;
    }
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail("sync", code);
    }
    if (::close(fd) != 0)
        return fail("close", errno);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return fail("rename", errno);
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace platform

#include "AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cx {

namespace {
QString Errno() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray tmpl = QFile::encodeName(info.absolutePath() + QLatin1String("/.")
                                        + info.fileName() + QLatin1String(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail(Errno());

    auto abandon = [&](const QString& why) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return fail(why);
    };

    // New files get the usual permissions (rw for all, less the umask); a
    // replaced file keeps its own.
    struct stat st;
    mode_t mode;
    if (::stat(target.constData(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
        return abandon(Errno());

    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(Errno());
        }
        if (n == 0)
            return abandon(QStringLiteral("No space left on device"));
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return abandon(Errno());
    if (::fstat(fd, &st) != 0 || st.st_size != data.size())
        return abandon(QStringLiteral("The file was not written completely"));
    if (::close(fd) != 0) {
        ::unlink(tmpl.constData());
        return fail(Errno());
    }
    if (::rename(tmpl.constData(), target.constData()) != 0) {
        const QString why = Errno();
        ::unlink(tmpl.constData());
        return fail(why);
    }
    return true;
}

} // namespace cx

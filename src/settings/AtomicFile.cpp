#include "settings/AtomicFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cx {

namespace {

QString Errno(int e) { return QString::fromLocal8Bit(std::strerror(e)); }
QString Errno() { return Errno(errno); }

// What a non-regular file is, for messages.
QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO (named pipe)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray BaseOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Follows symbolic links to the file that a write should replace; a link to
// nowhere names the file it would create. False (and errno) for a loop.
bool ResolveLinks(QByteArray& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return false;
        target.truncate(n);
        path = target.startsWith('/') ? target : FolderOf(path) + '/' + target;
    }
    errno = ELOOP;
    return false;
}

// ".name.XXXXXX" within the folder's limit on the length of one name: a name
// near the limit is shortened (the temporary file is renamed away anyway).
QByteArray TempTemplate(const QByteArray& folder, const QByteArray& base)
{
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = 255;
    const qsizetype room = qsizetype(nameMax) - 8; // "." and ".XXXXXX"
    const QByteArray stem = base.left(room > 1 ? room : 1);
    return folder + "/." + stem + ".XXXXXX";
}

// Resolves links in path into target and checks that what is there may be
// replaced: nothing, or a regular file the user could open for writing. An
// empty result when it may; otherwise the reason.
QString CheckReplaceable(const QByteArray& path, QByteArray& target, struct stat& old, bool& exists)
{
    target = path;
    exists = false;
    // What the path finally names, as the system follows it: this also
    // catches links whose text is not a path (/dev/stdout on a pipe).
    if (struct stat st; ::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return QStringLiteral("%1 is %2").arg(PathText(path), KindOf(st.st_mode));
    if (!ResolveLinks(target))
        return Errno();
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return Errno();
        return {};
    }
    exists = true;
    if (!S_ISREG(old.st_mode))
        return QStringLiteral("%1 is %2").arg(PathText(path), KindOf(old.st_mode));
    // The test that matters is whether the file could be opened for writing
    // (as root an immutable file cannot, a mode of 0444 can).
    const int probe = ::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return QStringLiteral("%1 is read-only").arg(PathText(path));
        return Errno();
    }
    ::close(probe);
    return {};
}

} // namespace

QString CannotReplace(const QByteArray& nativePath)
{
    QByteArray target;
    struct stat st;
    bool exists = false;
    if (QString why = CheckReplaceable(nativePath, target, st, exists); !why.isEmpty())
        return why;
    // The temporary file is made in the target's folder (or, when that does
    // not exist yet, the nearest folder above it, where it would be created).
    QByteArray folder = FolderOf(target);
    while (::stat(folder.constData(), &st) != 0 && errno == ENOENT && folder != "/" && folder != ".")
        folder = FolderOf(folder);
    if (::stat(folder.constData(), &st) != 0)
        return Errno();
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(PathText(folder));
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("%1: %2").arg(PathText(folder), Errno());
    return {};
}

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

QString PathText(const QByteArray& nativePath) { return QFile::decodeName(nativePath); }

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    return WriteFileAtomically(NativePath(path), data, error);
}

bool WriteFileAtomically(const QByteArray& nativePath, const QByteArray& data, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (nativePath.isEmpty())
        return fail(Errno(ENOENT));

    QByteArray target = nativePath;
    struct stat old;
    bool exists = false;
    if (const QString why = CheckReplaceable(nativePath, target, old, exists); !why.isEmpty())
        return fail(why);

    const QByteArray folder = FolderOf(target);
    QByteArray tmpl = TempTemplate(folder, BaseOf(target));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return fail(Errno());

    auto abandon = [&](const QString& why) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return fail(why);
    };

    // New files get the usual permissions (rw for all, less the umask); a
    // replaced file keeps its own, and its owner and group where the system
    // lets us give them (owner first: a change of owner clears set-id bits).
    mode_t mode;
    if (exists) {
        mode = old.st_mode & 07777;
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), old.st_gid);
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
            return abandon(Errno(ENOSPC));
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return abandon(Errno());
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size != data.size())
        return abandon(QStringLiteral("The file was not written completely"));
    if (::close(fd) != 0) {
        const QString why = Errno();
        ::unlink(tmpl.constData());
        return fail(why);
    }
    if (::rename(tmpl.constData(), target.constData()) != 0) {
        const QString why = Errno();
        ::unlink(tmpl.constData());
        return fail(why);
    }
    // Make the new name itself durable.
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

TFileRead ReadRegularFile(const QByteArray& nativePath, qint64 maxBytes, QByteArray* data, QString* error)
{
    auto say = [&](TFileRead r, const QString& why) {
        if (error)
            *error = why;
        return r;
    };
    data->clear();
    struct stat st;
    if (::stat(nativePath.constData(), &st) != 0) {
        const int e = errno;
        return say(e == ENOENT || e == ENOTDIR ? TFileRead::Missing : TFileRead::Error, Errno(e));
    }
    if (!S_ISREG(st.st_mode))
        return say(TFileRead::NotRegular, QStringLiteral("%1 is %2").arg(PathText(nativePath), KindOf(st.st_mode)));
    // Non-blocking: should the path have been swapped for a FIFO since, the
    // open does not wait for a writer, and the check below refuses it.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return say(TFileRead::Error, Errno());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return say(TFileRead::NotRegular, QStringLiteral("%1 is %2").arg(PathText(nativePath), KindOf(st.st_mode)));
    }
    // One byte more than the cap tells a file that is too large; the buffer
    // starts at the file's size (not the cap, which is tens of megabytes for
    // a file of a few hundred bytes) and grows should the file grow meanwhile.
    const qint64 want = maxBytes + 1;
    QByteArray buf(std::min<qint64>(want, qint64(st.st_size) + 1), Qt::Uninitialized);
    qint64 got = 0;
    while (got < want) {
        if (got == buf.size())
            buf.resize(std::min<qint64>(want, 2 * buf.size()));
        const ssize_t n = ::read(fd, buf.data() + got, size_t(buf.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const QString why = Errno();
            ::close(fd);
            return say(TFileRead::Error, why);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    buf.truncate(got);
    *data = buf;
    if (got > maxBytes || st.st_size > maxBytes)
        return say(TFileRead::TooLarge, QStringLiteral("%1 is larger than %2 bytes").arg(PathText(nativePath)).arg(maxBytes));
    return TFileRead::Ok;
}

} // namespace cx

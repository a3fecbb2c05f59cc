/*
 * Writes to a fresh hidden file beside the target through a raw descriptor, buffering small
 * writes, and renames it over the target once it is flushed, synced and closed. begin() must come
 * first, then put() or QIODevice writes, then commit(), or complete() and replaceTarget() in that
 * order. fail() and the destructor both go through discard(), which closes the descriptor and
 * removes the part file.
 */
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevanta
{

namespace
{

constexpr qsizetype kBufferSize = 64 * 1024;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

SafeFile::SafeFile(const QString &target, Describe describe) : m_target(target), m_describe(std::move(describe)) {}

SafeFile::~SafeFile()
{
    discard();
}

QString SafeFile::systemReason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

AppError SafeFile::error(const QString &reason) const
{
    if (m_describe)
        return m_describe(m_target, reason);
    return AppError(
        QStringLiteral("The file \"%1\" cannot be written: %2.").arg(QDir::toNativeSeparators(m_target), reason));
}

void SafeFile::begin()
{
    // Starting over drops any earlier part file, so begin() can be called again after a failure.
    discard();
    m_failure.clear();
    m_buffer.clear();
    m_direct = false;
    // A link is followed: the file it names is replaced, the link stays.
    const QFileInfo named(m_target);
    const QString real = named.isSymLink() && named.exists() ? named.canonicalFilePath() : m_target;
    m_replaced = real;
    const QFileInfo target(real);
    struct stat old;
    const bool hadOld = ::stat(encoded(real).constData(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode))
        throw error(systemReason(EISDIR));
    if (hadOld && !S_ISREG(old.st_mode)) {
        // A device or a pipe is written to as it stands: it cannot be replaced.
        m_direct = true;
        m_fd = ::open(encoded(real).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0)
            throw error(systemReason(errno));
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        return;
    }
    // A name of its own beside the target, so the rename stays on one file system.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        // The name is ".target.xxxxxx.part", the last six hex digits from 24 random bits. O_EXCL
        // below means an existing file is never reused, and only EEXIST leads to another of up to
        // 100 tries.
        const QString name = QStringLiteral(".%1.%2.part")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        m_part = target.absoluteDir().filePath(name);
        m_fd = ::open(encoded(m_part).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int err = errno;
        m_part.clear();
        throw error(systemReason(err));
    }
    // The new file takes the old file's permission bits, so the rename keeps them.
    if (hadOld)
        ::fchmod(m_fd, old.st_mode & 07777);
    // Unbuffered, so every write reaches writeData at once and SafeFile's own buffer is the only
    // one.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool SafeFile::writeThrough(const char *data, qint64 len)
{
    while (len > 0) {
        const ssize_t put = ::write(m_fd, data, static_cast<size_t>(len));
        // A write cut by a signal is repeated. A short write continues from where it stopped, and
        // a write of zero bytes counts as a full disk.
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            m_failure = systemReason(put < 0 ? errno : ENOSPC);
            return false;
        }
        data += put;
        len -= put;
    }
    return true;
}

qint64 SafeFile::writeData(const char *data, qint64 len)
{
    if (m_fd < 0 || !m_failure.isEmpty())
        return -1;
    // Example: with 60 KiB buffered, a 10 KiB write first sends the 60 KiB through, then the 10
    // KiB is buffered. A write of 64 KiB or more goes straight to the file after the buffer.
    if (m_buffer.size() + len > kBufferSize) {
        if (!writeThrough(m_buffer.constData(), m_buffer.size()))
            return -1;
        m_buffer.clear();
    }
    if (len >= kBufferSize)
        return writeThrough(data, len) ? len : -1;
    m_buffer.append(data, len);
    return len;
}

void SafeFile::put(const QByteArray &bytes)
{
    // A short count means writeData stopped at a failure, which fail() throws with the kept
    // reason.
    if (write(bytes) != bytes.size())
        fail();
}

void SafeFile::flushBuffer()
{
    if (m_fd < 0)
        fail();
    if (m_failure.isEmpty() && writeThrough(m_buffer.constData(), m_buffer.size()))
        m_buffer.clear();
    if (!m_failure.isEmpty())
        fail();
}

void SafeFile::failWith(const QString &reason)
{
    if (m_failure.isEmpty())
        m_failure = reason.isEmpty() ? QStringLiteral("unknown reason") : reason;
}

void SafeFile::fail()
{
    const QString reason = m_failure.isEmpty() ? QStringLiteral("the file is not open") : m_failure;
    discard();
    throw error(reason);
}

void SafeFile::commit()
{
    complete();
    replaceTarget();
}

void SafeFile::complete()
{
    flushBuffer();
    // A disk that reports a failure only when the data reaches it (a network
    // share, a quota) reports it here.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        failWith(systemReason(errno));
    if (m_failure.isEmpty()) {
        const int fd = m_fd;
        // The descriptor is marked closed before close() is tried, so a later discard() does not
        // close it twice.
        m_fd = -1;
        if (::close(fd) != 0)
            failWith(systemReason(errno));
    }
    if (!m_failure.isEmpty())
        fail();
    QIODevice::close();
}

void SafeFile::replaceTarget()
{
    if (m_direct && m_fd < 0)
        return;
    // An empty part path or a still-open descriptor means complete() has not finished, and the
    // rename is refused.
    if (m_part.isEmpty() || m_fd >= 0)
        fail();
    if (std::rename(encoded(m_part).constData(), encoded(m_replaced).constData()) != 0) {
        failWith(systemReason(errno));
        fail();
    }
    m_part.clear();
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_part.isEmpty()) {
        ::unlink(encoded(m_part).constData());
        m_part.clear();
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

} // namespace brevanta

#pragma once

#include "core/errors.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace brevanta
{

// A file written completely or not at all. The bytes go to a new file beside
// the target; only when every write, the flush to the disk and the close
// succeeded does it take the target's place, in one rename. A failure (a full
// disk, a folder that cannot be written) removes the new file, leaves an old
// file of the target's name as it was, and throws AppError naming the target
// and the system's reason ("No space left on device").
//
// A target that is a device or a pipe (not a file to replace) is written
// directly; a target that is a link replaces the file it names.
//
// It is a write-only device, so Qt's writers (QImageWriter, QPdfWriter) can
// write into it: the first failed write is kept and reported by commit(),
// whatever the writer made of it.
class SafeFile : public QIODevice
{
public:
    // Makes the error of a failed write from the target and the reason.
    using Describe = std::function<AppError(const QString &target, const QString &reason)>;

    // Default message: The file "name" cannot be written: reason.
    explicit SafeFile(const QString &target, Describe describe = {});
    ~SafeFile() override; // an uncommitted new file is removed

    const QString &target() const { return m_target; }
    // Creates the new file beside the target (with the old file's permissions).
    void begin();
    // Appends bytes; throws at the first failure.
    void put(const QByteArray &bytes);
    // Writes what is buffered through to the new file; throws on failure.
    void flushBuffer();
    // The new file while it is written, for libraries that write by name or
    // by descriptor (flushBuffer() first when bytes were put as well).
    const QString &partPath() const { return m_part; }
    int descriptor() const { return m_fd; }
    // Notes a failure of a library that wrote through descriptor() (errno's text).
    void failWith(const QString &reason);
    // Flushes, syncs to the disk, closes and renames over the target; throws
    // (the new file removed, the target untouched) on any failure.
    void commit();
    // The two halves of commit(), for several files that replace theirs
    // only when all are complete.
    void complete();
    void replaceTarget();
    // Removes the new file; the target stays as it was.
    void discard();

    // The error for a reason, as this file reports it.
    AppError error(const QString &reason) const;
    // The text of errno now.
    static QString systemReason(int errorNumber);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool writeThrough(const char *data, qint64 len);
    [[noreturn]] void fail();

    QString m_target;
    Describe m_describe;
    QString m_replaced; // the target, or the file a link as target names
    QString m_part;     // empty when written directly
    bool m_direct = false;
    int m_fd = -1;
    QByteArray m_buffer;
    QString m_failure;
};

} // namespace brevanta

/*
 * Copies a database from a Firebird server while it is in use, in two passes through the Firebird
 * services API. Spb builds the parameter blocks these calls take, and Service attaches to a
 * service manager, starts an action and polls it for output, turning any engine status into an
 * AppError. copyServerDatabase first streams the server's backup into a ".fbk.part" file beside
 * the target. It then has the engine in this process restore that file into a ".part" database,
 * and only then renames it onto the target. The backup file is removed on every exit, and the
 * partial database is removed on failure.
 */
#include "data/onlinebackup.h"

#include "core/errors.h"
#include "data/connection.h"
#include "data/fbstatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brevanta
{

namespace
{

// A services parameter block.
class Spb
{
public:
    // The first byte is the block's kind: isc_spb_version for an attach block, or the action code
    // for a start request. Tags and values follow in the order the builder calls are made.
    explicit Spb(char first) { m_bytes.append(first); }
    Spb &item(char tag)
    {
        m_bytes.append(tag);
        return *this;
    }
    // A string with a one-byte length (attach) or a two-byte one (actions).
    Spb &text(char tag, const QString &value, bool wide)
    {
        const QByteArray v = value.toUtf8();
        m_bytes.append(tag);
        if (wide) {
            // The two-byte length is written least significant byte first, so a 300-byte path is
            // sent as 0x2C then 0x01.
            m_bytes.append(static_cast<char>(v.size() & 0xff));
            m_bytes.append(static_cast<char>((v.size() >> 8) & 0xff));
        } else {
            // A one-byte length holds sizes up to 255.
            m_bytes.append(static_cast<char>(v.size()));
        }
        m_bytes.append(v);
        return *this;
    }
    Spb &number(char tag, quint32 value)
    {
        m_bytes.append(tag);
        // Four bytes, least significant first, so 0x00000102 is sent as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            m_bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Owns one attachment to a service manager together with its status vector. Every failing call
// throws through fail with the engine's status text. It is not copyable, because the handle must
// be detached exactly once.
class Service
{
public:
    // host empty: the engine in this process (the local restore).
    Service(const QString &host, const QString &user, const QString &password)
    {
        // "service_mgr" alone attaches to the engine in this process, while "host:service_mgr"
        // (host possibly with "/port") reaches the server's service manager.
        const QByteArray name =
            (host.isEmpty() ? QStringLiteral("service_mgr") : host + QStringLiteral(":service_mgr")).toUtf8();
        Spb spb(isc_spb_version);
        spb.item(isc_spb_current_version);
        spb.text(isc_spb_user_name, user, false).text(isc_spb_password, password, false);
        if (isc_service_attach(m_status, 0, name.constData(), &m_handle,
                               static_cast<unsigned short>(spb.bytes().size()), spb.bytes().constData()))
            fail(QStringLiteral("The backup service of \"%1\" cannot be reached")
                     .arg(host.isEmpty() ? QStringLiteral("this computer") : host));
    }
    ~Service()
    {
        // Uses its own status array, so detaching in the destructor leaves m_status untouched and
        // a failed detach is ignored.
        ISC_STATUS_ARRAY s = {};
        if (m_handle)
            isc_service_detach(s, &m_handle);
    }
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    void start(const Spb &request, const QString &what)
    {
        if (isc_service_start(m_status, &m_handle, nullptr, static_cast<unsigned short>(request.bytes().size()),
                              request.bytes().constData()))
            fail(what);
    }

    // One answer to a query of one item; returns the data of the first
    // clumplet and whether more may come.
    QByteArray query(char item, bool *more, const QString &what)
    {
        const char request[] = {item};
        // The buffer is static, so its 32 KiB is not on the stack and is reused by every call. The
        // wanted data is copied out into a QByteArray before returning.
        static char buffer[32 * 1024];
        if (isc_service_query(m_status, &m_handle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer))
            fail(what);
        QByteArray data;
        const char *p = buffer;
        const char *end = buffer + sizeof buffer;
        *more = false;
        // Each clumplet is a tag byte, a two-byte little-endian length read with isc_vax_integer,
        // and that many bytes. The walk stops at isc_info_end or at the end of the buffer.
        while (p < end && *p != isc_info_end) {
            const char tag = *p++;
            // These tags carry no length. They only mean the service has more to give, so the
            // caller keeps polling.
            if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
                *more = true;
                continue;
            }
            const int length = static_cast<int>(isc_vax_integer(p, 2));
            p += 2;
            if (tag == item)
                data.append(p, length);
            // A non-empty item means more may follow. A reply of only empty items leaves more
            // false, which ends the caller's loop.
            if (length > 0)
                *more = true;
            p += length;
        }
        return data;
    }

private:
    [[noreturn]] void fail(const QString &what)
    {
        throw AppError(what + QStringLiteral(":\n") + firebirdStatusText(m_status));
    }

    ISC_STATUS_ARRAY m_status = {};
    isc_svc_handle m_handle = 0;
};

} // namespace

// Splits at the first colon, or, for a bracketed host, at the first colon after the closing
// bracket. For example, "srv/3051:/data/a.fdb" gives host "srv/3051" and database "/data/a.fdb".
// Text with no colon becomes the whole database with an empty host, which Service treats as the
// local engine.
ServerPathParts splitServerPath(const QString &serverPath)
{
    QString p = serverPath.trimmed();
    // "host:..." with an optional "/port"; a bracketed IPv6 host keeps its colons.
    int colon = p.startsWith(QLatin1Char('[')) ? p.indexOf(QLatin1Char(':'), p.indexOf(QLatin1Char(']')))
                                               : p.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {QString(), p};
    return {p.left(colon), p.mid(colon + 1)};
}

void copyServerDatabase(const QString &serverPath, const QString &target)
{
    const ServerPathParts parts = splitServerPath(serverPath);
    const QString shown = QDir::toNativeSeparators(target);
    const QString backupFile = target + QStringLiteral(".fbk.part");
    const QString part = target + QStringLiteral(".part");
    // Files left by an earlier broken copy are removed, so neither step starts from a previous
    // attempt's file.
    QFile::remove(backupFile);
    QFile::remove(part);
    QString failure;
    try {
        // 1. The server's backup service, streamed to a file here.
        {
            QFile out(backupFile);
            if (!out.open(QIODevice::WriteOnly))
                throw AppError(QStringLiteral("The copy \"%1\" cannot be written: %2").arg(shown, out.errorString()));
            // The server is reached with the connection's own user and password.
            Service server(parts.host, Connection::user(), Connection::password());
            Spb backup(isc_action_svc_backup);
            // The backup file name "stdout" makes the server send the backup through the service
            // instead of writing it on the server's disk.
            backup.text(isc_spb_dbname, parts.database, true).text(isc_spb_bkp_file, QStringLiteral("stdout"), true);
            server.start(backup, QStringLiteral("The server did not start the backup of \"%1\"").arg(serverPath));
            bool more = true;
            // Each query returns the next piece of the backup. The loop ends when the service
            // reports no more or a piece comes back empty.
            while (more) {
                const QByteArray chunk = server.query(isc_info_svc_to_eof, &more,
                                                      QStringLiteral("The backup of \"%1\" broke off").arg(serverPath));
                if (!chunk.isEmpty() && out.write(chunk) != chunk.size())
                    throw AppError(
                        QStringLiteral("The copy \"%1\" cannot be written: %2").arg(shown, out.errorString()));
                if (chunk.isEmpty())
                    break;
            }
            // Flush and close are each checked because writes may only have been buffered, so an
            // error such as a full disk can first appear here.
            if (!out.flush())
                throw AppError(QStringLiteral("The copy \"%1\" cannot be written: %2").arg(shown, out.errorString()));
            out.close();
            if (out.error() != QFileDevice::NoError)
                throw AppError(QStringLiteral("The copy \"%1\" cannot be written: %2").arg(shown, out.errorString()));
            // An empty file means the service ended without sending any backup data.
            if (out.size() == 0)
                throw AppError(QStringLiteral("The server sent no backup of \"%1\".").arg(serverPath));
        }
        // 2. Restored here, by the engine in this process, into a file of its own.
        {
            Service local(QString(), QStringLiteral("sysdba"), QStringLiteral("quillbarn"));
            Spb restore(isc_action_svc_restore);
            // The restore reads the local backup file through the engine in this process, so the
            // server never sees the target path.
            restore.text(isc_spb_bkp_file, backupFile, true)
                .text(isc_spb_dbname, part, true)
                .number(isc_spb_options, isc_spb_res_create)
                .item(isc_spb_verbose);
            local.start(restore, QStringLiteral("The copy \"%1\" cannot be made").arg(shown));
            QString log;
            bool more = true;
            // Reading lines until an empty one also waits for the restore to end before part is
            // checked.
            while (more) {
                const QByteArray line =
                    local.query(isc_info_svc_line, &more, QStringLiteral("The copy \"%1\" broke off").arg(shown));
                if (line.isEmpty())
                    break;
                log = QString::fromUtf8(line);
            }
            if (!QFileInfo::exists(part))
                throw AppError(QStringLiteral("The copy \"%1\" could not be restored: %2").arg(shown, log));
        }
        // The complete copy takes the place of an older file of its name in one step.
        if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
            throw AppError(QStringLiteral("The copy \"%1\" cannot be written: %2.")
                               .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        // On any failure both temporary files are removed and the exception is rethrown unchanged.
        QFile::remove(backupFile);
        QFile::remove(part);
        throw;
    }
    // After a successful rename only the backup file is left to remove.
    QFile::remove(backupFile);
}

} // namespace brevanta

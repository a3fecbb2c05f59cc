/*
 * Wraps the Firebird BLOB calls, using the transaction's database and transaction handles. The
 * writer creates a BLOB and puts segments of at most 65535 bytes. The reader opens a BLOB by ID,
 * asks its total length once and gets segments until the end. Each failure throws DbError with the
 * engine's status text.
 */
#include "data/blob.h"

#include "core/errors.h"
#include "data/fbhandles.h"

#include <cstring>

namespace brevanta
{

namespace
{

// Segment lengths are unsigned short, so 65535 is the most one call carries; a write of 200,000
// bytes takes three full calls and one of 3,395.
constexpr qint64 kSegment = 65535; // the largest segment the engine takes in one call

[[noreturn]] void fail(const ISC_STATUS *status, const QString &what)
{
    throw DbError(what + QLatin1Char('\n') + firebirdStatusText(status), QString());
}

void checkActive(const Transaction &t)
{
    if (!t.isActive())
        throw DbError(QStringLiteral("The transaction of the file has ended."), QString());
}

} // namespace

BlobWriter::BlobWriter(Transaction &transaction)
{
    checkActive(transaction);
    auto &h = *transaction.d;
    ISC_STATUS_ARRAY status = {};
    ISC_QUAD quad = {};
    if (isc_create_blob2(status, &h.db, &h.tr, &m_handle, &quad, 0, nullptr))
        fail(status, QStringLiteral("The database cannot take a new file."));
    // The engine fills quad with the new BLOB's ID; it is copied byte for byte into BlobId so it
    // can be bound later.
    std::memcpy(m_id.quad, &quad, sizeof m_id.quad);
}

BlobWriter::~BlobWriter()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status = {};
        // Cancelling drops a BLOB that was never finished, so a copy that threw midway leaves no
        // stray BLOB.
        isc_cancel_blob(status, &m_handle);
    }
}

void BlobWriter::write(const char *data, qint64 length)
{
    if (!m_handle)
        throw DbError(QStringLiteral("The file in the database is already complete."), QString());
    ISC_STATUS_ARRAY status = {};
    while (length > 0) {
        const unsigned short part = static_cast<unsigned short>(qMin(length, kSegment));
        if (isc_put_segment(status, &m_handle, part, data))
            fail(status, QStringLiteral("The database did not take the file's contents."));
        data += part;
        length -= part;
        m_written += part;
    }
}

BlobId BlobWriter::finish()
{
    ISC_STATUS_ARRAY status = {};
    if (!m_handle || isc_close_blob(status, &m_handle))
        fail(status, QStringLiteral("The database did not take the file's contents."));
    // A zero handle marks the BLOB complete: later write() calls throw, and the destructor has
    // nothing to cancel.
    m_handle = 0;
    return m_id;
}

BlobReader::BlobReader(Transaction &transaction, const BlobId &id)
{
    checkActive(transaction);
    auto &h = *transaction.d;
    ISC_STATUS_ARRAY status = {};
    ISC_QUAD quad;
    std::memcpy(&quad, id.quad, sizeof quad);
    if (isc_open_blob2(status, &h.db, &h.tr, &m_handle, &quad, 0, nullptr))
        fail(status, QStringLiteral("The file cannot be read from the database."));
    char items[] = {isc_info_blob_total_length};
    char buffer[32] = {};
    if (isc_blob_info(status, &m_handle, sizeof items, items, sizeof buffer, buffer))
        fail(status, QStringLiteral("The file cannot be read from the database."));
    // The reply holds the item code, a two-byte little-endian length, then that many bytes of
    // value; m_length stays 0 if the engine does not answer that item.
    if (buffer[0] == isc_info_blob_total_length) {
        const short len = static_cast<short>(isc_vax_integer(buffer + 1, 2));
        m_length = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(buffer + 3), len);
    }
}

BlobReader::~BlobReader()
{
    if (m_handle) {
        ISC_STATUS_ARRAY status = {};
        isc_close_blob(status, &m_handle);
    }
}

qint64 BlobReader::read(char *data, qint64 max)
{
    qint64 done = 0;
    ISC_STATUS_ARRAY status = {};
    while (!m_end && done < max) {
        unsigned short got = 0;
        const unsigned short want = static_cast<unsigned short>(qMin(max - done, kSegment));
        const ISC_STATUS rc = isc_get_segment(status, &m_handle, &got, want, data + done);
        // isc_segment means the buffer took only part of a segment; the rest comes on the next
        // call, so it counts as data, not as an error.
        if (rc == isc_segstr_eof) {
            m_end = true;
            break;
        }
        if (rc && rc != isc_segment)
            fail(status, QStringLiteral("The file cannot be read from the database."));
        done += got;
    }
    return done;
}

} // namespace brevanta

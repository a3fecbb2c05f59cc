#pragma once

#include "data/fbstatement.h"

#include <QtGlobal>
#include <ibase.h>

namespace brevanta
{

class Transaction;

// A BLOB written in segments inside a transaction, so a large file never sits
// in memory whole: write() as the bytes come, then finish() gives the ID to
// bind into the INSERT or UPDATE that stores it (FbStatement::bindBlob) in the
// same transaction. A BLOB not finished, or whose transaction rolls back, is
// dropped by the engine. Errors are DbError with the engine's text.
class BlobWriter
{
public:
    explicit BlobWriter(Transaction &transaction);
    ~BlobWriter(); // an unfinished BLOB is cancelled
    BlobWriter(const BlobWriter &) = delete;
    BlobWriter &operator=(const BlobWriter &) = delete;

    // Appends bytes (any length; sent in segments of at most 64 KB).
    void write(const char *data, qint64 length);
    qint64 written() const { return m_written; }
    // Closes the BLOB; its ID for the statement that stores it.
    BlobId finish();

private:
    isc_blob_handle m_handle = 0;
    BlobId m_id;
    qint64 m_written = 0;
};

// A stored BLOB read in segments inside the transaction that read its ID.
class BlobReader
{
public:
    BlobReader(Transaction &transaction, const BlobId &id);
    ~BlobReader();
    BlobReader(const BlobReader &) = delete;
    BlobReader &operator=(const BlobReader &) = delete;

    // Its length in bytes, as the engine keeps it.
    qint64 length() const { return m_length; }
    // Reads up to max bytes into data; 0 at the end.
    qint64 read(char *data, qint64 max);

private:
    isc_blob_handle m_handle = 0;
    qint64 m_length = 0;
    bool m_end = false;
};

} // namespace brevanta

#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <optional>

namespace brevanta
{

// One statement run straight through the Firebird client library on the
// program's attachment, in its own read-committed transaction that waits on
// locks and commits when the statement is done (after the last row of a
// SELECT). Parameters are positional ("?"). Texts come back as the UTF-8
// bytes the engine sends, so a client dataset stores them without
// converting twice; a column without a character set sends the bytes it
// holds, which columnIsLegacyText tells and value() decodes. Errors are
// thrown as DbError with the engine's text.
// The engine's message for a Firebird status vector.
QString firebirdStatusText(const std::intptr_t *status);

class Transaction;
class LegacyCodec;

// The engine's ID of a stored BLOB (ISC_QUAD), valid in the transaction that read or made it.
struct BlobId {
    unsigned char quad[8] = {};
};
class TextColumns;

class FbStatement
{
public:
    // Reads take a read-only transaction: the engine writes less to the
    // disk to start and end one, and it never holds back old row versions.
    // A snapshot reads every row as of the moment the read began, also when
    // its rows are fetched a few at a time while other statements write.
    enum class Access { ReadWrite, ReadOnly, Snapshot };

    explicit FbStatement(const QSqlDatabase &db, Access access = Access::ReadWrite);
    // A statement that runs in transaction and leaves its end to it.
    explicit FbStatement(Transaction &transaction);
    ~FbStatement();
    FbStatement(const FbStatement &) = delete;
    FbStatement &operator=(const FbStatement &) = delete;

    void prepare(const QString &sql);
    int paramCount() const;
    // A QByteArray is bound as the bytes to store; any other value as its text or number.
    void bind(int index, const QVariant &value);
    // Binds a BLOB made by BlobWriter in this statement's transaction.
    void bindBlob(int index, const BlobId &id);
    // Whether a parameter stands for a text column without a character set.
    bool paramIsLegacyText(int index) const;
    // Runs the statement; a SELECT then stands before its first row.
    void execute();
    // Moves to the next row; false (and the transaction committed) at the end.
    bool fetch();
    // Rows inserted, updated or deleted by the last execute.
    int rowsAffected() const;
    // Ends the statement and commits its transaction.
    void close();

    int columnCount() const;
    QString columnName(int i) const;
    bool columnIsInteger(int i) const;
    // A text column without a character set: textData() gives its stored bytes.
    bool columnIsLegacyText(int i) const;
    // The table and column a result column comes from (empty for expressions).
    QString columnTable(int i) const;
    QString columnSource(int i) const;
    int columnLength(int i) const; // characters of a text column
    bool isNull(int i) const;
    qint64 intValue(int i) const;
    // The text of a column in the current row, as UTF-8 bytes (valid until the next fetch).
    const char *textData(int i, int *length) const;
    QVariant value(int i) const;
    // The ID of a BLOB column's value (its contents through BlobReader); nullopt when null.
    // As a value (isNull, value) a BLOB column reads as null.
    std::optional<BlobId> blobId(int i) const;

    // The database's columns without a character set (null while they are read).
    TextColumns *textColumns() const;
    // The same, shared: it lives as long as whoever keeps it.
    std::shared_ptr<TextColumns> sharedTextColumns() const;
    const LegacyCodec &legacyCodec() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace brevanta

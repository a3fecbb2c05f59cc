#pragma once

#include "data/legacytext.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QSqlDatabase;

namespace brevanta
{

// The text columns of an open database that have no character set (NONE),
// read from the engine's system tables once per attachment. A database whose
// text columns all have a character set has none, and then nothing here
// touches a statement or a value.
//
// Such a column holds the bytes of the program that wrote them. The rows read
// so far tell, per column, whether its non-ASCII text is UTF-8 or in the
// legacy encoding; a changed value is written the same way, an unchanged one
// byte for byte, and a character the encoding cannot hold is refused.
class TextColumns
{
public:
    enum class Style { Unknown, Utf8, Legacy };

    // The columns of the database behind db (its attachment handle passed as
    // a number); null while they are being read.
    static std::shared_ptr<TextColumns> of(const QSqlDatabase &db, quintptr handle);
    // Drops what is known of a connection (it was closed or opened anew).
    static void forget(const QString &connectionName);

    TextColumns();

    bool hasLegacy() const { return !m_columns.isEmpty(); }
    bool isLegacy(const QString &table, const QString &column) const;
    // The legacy columns of a table (upper case); all tables' when table is empty.
    QStringList legacyColumns(const QString &table) const;
    QStringList legacyTables() const;
    const LegacyCodec &codec() const { return m_codec; }

    // What reading a column found: non-ASCII values in UTF-8, in the legacy encoding.
    void noteRead(const QString &table, const QString &column, bool sawUtf8, bool sawLegacy);
    Style styleOf(const QString &table, const QString &column) const;

    // The statement as the engine must see it: a case-blind comparison
    // UPPER(column) of a legacy column compares the decoded text, so a search
    // for "Müller" or "µl" finds what the grid shows.
    QString adapt(const QString &sql) const;

    // The bytes to write into table.column for value. old: the bytes the row
    // holds now (nullptr for a new row). Throws AppError naming the column and
    // the character when the encoding cannot hold one.
    QByteArray encode(const QString &table, const QString &column, const QString &value, const QByteArray *old) const;

private:
    struct Column {
        int byteLength = 0;
        bool sawUtf8 = false;
        bool sawLegacy = false;
    };
    static QString key(const QString &table, const QString &column);
    Style databaseStyle() const;

    QHash<QString, Column> m_columns; // "TABLE.COLUMN"
    LegacyCodec m_codec;
};

} // namespace brevanta

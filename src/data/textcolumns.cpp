/*
 * Finds, once per connection and attachment, the text columns of user tables that have no
 * character set, and keeps the result in a cache keyed by connection name so that later calls
 * share one TextColumns. Reads then report per column whether non-ASCII values were UTF-8 or
 * legacy bytes, and styleOf and encode use that evidence, falling back to a verdict over the whole
 * database. adapt rewrites UPPER(column) on such columns into casts the engine can compare, and
 * leaves quoted texts and names alone. g_loading keeps of() from starting a second read while the
 * first one runs.
 */
#include "data/textcolumns.h"

#include "core/errors.h"
#include "data/fbstatement.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace brevanta
{

namespace
{

// Cache entry for one connection name; it is reused only while both the attachment handle and the
// database file still match.
struct Known {
    quintptr handle = 0;
    QString file;
    std::shared_ptr<TextColumns> columns;
};

// The function-local static builds the map on first use.
QHash<QString, Known> &known()
{
    static QHash<QString, Known> map;
    return map;
}

// True only while of() reads the system tables. A nested of() made during that read gets null at
// once and does not touch the map, so the entry reference held by the outer call stays valid.
bool g_loading = false;

// Text columns (CHAR, VARCHAR) of user tables with no character set.
const char kLegacyColumns[] = "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, F.RDB$FIELD_LENGTH "
                              "FROM RDB$RELATION_FIELDS RF "
                              "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                              "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                              "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (14, 37) "
                              "AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) = 0";

// A double-quoted name keeps its case and loses the quotes; any other name is upper-cased. For
// example "Kunden" with quotes gives Kunden, and kunden gives KUNDEN. A lone quote character, of
// size 1, is upper-cased like a plain name.
QString unquoted(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name.toUpper();
}

// Calls fn on each stretch of the statement outside quoted texts and names,
// copying the quoted ones unchanged.
QString mapUnquoted(const QString &sql, const std::function<QString(const QString &)> &fn)
{
    // Either quote character opens a quoted stretch. Inside it, a doubled quote is an escaped
    // quote and does not close it. Example: a='it''s' b calls fn("a="), copies 'it''s', then calls
    // fn(" b").
    QString out;
    out.reserve(sql.size() + 64);
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && sql[j] != QLatin1Char('\'') && sql[j] != QLatin1Char('"'))
            ++j;
        // fn also runs on empty stretches, such as the one before a statement that starts with a
        // quote.
        out += fn(sql.mid(i, j - i));
        if (j >= n)
            break;
        const QChar q = sql[j];
        qsizetype k = j + 1;
        while (k < n) {
            if (sql[k] == q) {
                if (k + 1 < n && sql[k + 1] == q) {
                    k += 2;
                    continue;
                }
                break;
            }
            ++k;
        }
        // The length includes the closing quote. An unterminated quote leaves k at n, and mid()
        // then copies the rest of the statement unchanged.
        out += sql.mid(j, k - j + 1);
        i = k + 1;
    }
    return out;
}

// Builds a one-character string from a code point, for the error text in encode().
QString charName(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

// The codec comes from the settings at construction, so each newly built TextColumns follows the
// current setting.
TextColumns::TextColumns() : m_codec(LegacyCodec::fromSettings()) {}

std::shared_ptr<TextColumns> TextColumns::of(const QSqlDatabase &db, quintptr handle)
{
    // Returns before known() is touched, so no entry is created during a read.
    if (g_loading)
        return nullptr;
    const QString name = db.connectionName();
    // operator[] inserts an empty entry for a new connection name, which fails the check below.
    Known &k = known()[name];
    if (k.columns && k.handle == handle && k.file == db.databaseName())
        return k.columns;
    auto columns = std::make_shared<TextColumns>();
    g_loading = true;
    try {
        FbStatement st(db, FbStatement::Access::ReadOnly);
        st.prepare(QString::fromLatin1(kLegacyColumns));
        st.execute();
        while (st.fetch()) {
            Column c;
            // The byte length is kept for adapt(), which casts the column to VARCHAR of this
            // length.
            c.byteLength = static_cast<int>(st.intValue(2));
            // Names are trimmed because the engine pads the name fields of its system tables with
            // blanks.
            columns->m_columns.insert(key(st.value(0).toString().trimmed(), st.value(1).toString().trimmed()), c);
        }
    } catch (const DbError &) {
        // System tables that cannot be read: treat every column as having its character set.
        columns->m_columns.clear();
    }
    // Reached after both a complete read and a caught DbError.
    g_loading = false;
    // The cache also keeps an empty result from a failed read. It is not read again until the
    // handle or file changes or forget() drops it.
    k.handle = handle;
    k.file = db.databaseName();
    k.columns = columns;
    return columns;
}

void TextColumns::forget(const QString &connectionName)
{
    known().remove(connectionName);
}

// Both parts are upper-cased, so lookups ignore case: ("Kunden", "name") gives "KUNDEN.NAME".
QString TextColumns::key(const QString &table, const QString &column)
{
    return table.toUpper() + QLatin1Char('.') + column.toUpper();
}

bool TextColumns::isLegacy(const QString &table, const QString &column) const
{
    return m_columns.contains(key(table, column));
}

// The column is the part after the first dot. With an empty table the columns of every table are
// listed, and a name shared by several tables appears once.
QStringList TextColumns::legacyColumns(const QString &table) const
{
    const QString prefix = table.toUpper() + QLatin1Char('.');
    QStringList columns;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        const QString column = it.key().mid(it.key().indexOf(QLatin1Char('.')) + 1);
        if ((table.isEmpty() || it.key().startsWith(prefix)) && !columns.contains(column))
            columns << column;
    }
    return columns;
}

// The table is the part before the first dot. The result follows the hash's iteration order.
QStringList TextColumns::legacyTables() const
{
    QStringList tables;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        const QString t = it.key().left(it.key().indexOf(QLatin1Char('.')));
        if (!tables.contains(t))
            tables << t;
    }
    return tables;
}

// Flags are only ever switched on, never off. A column that is not legacy is ignored.
void TextColumns::noteRead(const QString &table, const QString &column, bool sawUtf8, bool sawLegacy)
{
    auto it = m_columns.find(key(table, column));
    if (it == m_columns.end())
        return;
    it->sawUtf8 = it->sawUtf8 || sawUtf8;
    it->sawLegacy = it->sawLegacy || sawLegacy;
}

// Legacy evidence in any column decides at once. Otherwise the result is Utf8 if any column saw
// UTF-8, else Unknown.
TextColumns::Style TextColumns::databaseStyle() const
{
    bool utf8 = false;
    for (const Column &c : m_columns) {
        if (c.sawLegacy)
            return Style::Legacy;
        utf8 = utf8 || c.sawUtf8;
    }
    return utf8 ? Style::Utf8 : Style::Unknown;
}

// The column's own evidence comes first, legacy before UTF-8. A column with no evidence, or one
// that is not legacy, gets the database verdict.
TextColumns::Style TextColumns::styleOf(const QString &table, const QString &column) const
{
    const auto it = m_columns.constFind(key(table, column));
    if (it != m_columns.cend()) {
        if (it->sawLegacy)
            return Style::Legacy;
        if (it->sawUtf8)
            return Style::Utf8;
    }
    return databaseStyle();
}

QString TextColumns::adapt(const QString &sql) const
{
    // No legacy columns, or no UPPER anywhere in the statement, returns the text unchanged.
    if (m_columns.isEmpty() || !sql.contains(QLatin1String("UPPER"), Qt::CaseInsensitive))
        return sql;
    // Table names and UPPER(column) in the order they stand; a column belongs
    // to the nearest table named before it, else the statement's first one,
    // else whichever table has such a column.
    static const QRegularExpression tokenRe(
        QStringLiteral(R"(\b(?:FROM|UPDATE|INTO)\s+("[^"]+"|\w+)|\bUPPER\s*\(\s*(\w+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    // Both names are captured by reference and survive across quoted stretches, so a table named
    // in one stretch still owns an UPPER found in a later one.
    QString firstTable, nearestTable;
    return mapUnquoted(sql, [&](const QString &part) {
        QString out;
        qsizetype last = 0;
        auto it = tokenRe.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Group 1 holds a table after FROM, UPDATE or INTO. Only table tokens update the table
            // names, and they produce no rewrite.
            if (m.capturedLength(1) > 0) {
                nearestTable = unquoted(m.captured(1));
                if (firstTable.isEmpty())
                    firstTable = nearestTable;
                continue;
            }
            // The upper-cased name is used only for lookup. The cast uses the column text as it
            // was written.
            const QString column = m.captured(2).toUpper();
            QString owner;
            for (const QString &t : {nearestTable, firstTable})
                if (owner.isEmpty() && !t.isEmpty() && isLegacy(t, column))
                    owner = t;
            // The fallback follows legacyTables() order, so when several tables share the column
            // name, which owner and byte length win is not fixed.
            if (owner.isEmpty())
                for (const QString &t : legacyTables())
                    if (owner.isEmpty() && isLegacy(t, column))
                        owner = t;
            if (owner.isEmpty())
                continue;
            // For example a length of 40 with engine name X gives UPPER(CAST(CAST(col AS
            // VARCHAR(40) CHARACTER SET X) AS VARCHAR(40) CHARACTER SET UTF8)).
            const int length = m_columns.value(key(owner, column)).byteLength;
            if (length <= 0)
                continue;
            // UTF-8 text is read as UTF-8; any other through the legacy
            // character set, then as UTF-8, so that the comparison never fails
            // on a character the legacy set lacks.
            const QString n = QString::number(length);
            QString expr;
            // Without an engine name for the codec, only the UTF8 cast is written.
            if (styleOf(owner, column) == Style::Utf8 || m_codec.engineName().isEmpty())
                expr = QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(m.captured(2), n);
            else
                expr =
                    QStringLiteral("CAST(CAST(%1 AS VARCHAR(%2) CHARACTER SET %3) AS VARCHAR(%2) CHARACTER SET UTF8)")
                        .arg(m.captured(2), n, m_codec.engineName());
            // Copies the text between the previous match and this one, then the rewritten call.
            // The tail after the last match is added after the loop.
            out += part.mid(last, m.capturedStart() - last);
            out += QStringLiteral("UPPER(") + expr + QLatin1Char(')');
            last = m.capturedEnd();
        }
        out += part.mid(last);
        return out;
    });
}

// Works in this order: ASCII text, whose bytes are the same in either encoding; unchanged text,
// which returns the old bytes; the encoding seen in the old bytes; the column's style, then the
// database's. Unknown and Legacy both go through the codec.
QByteArray TextColumns::encode(const QString &table, const QString &column, const QString &value,
                               const QByteArray *old) const
{
    if (LegacyText::isAscii(value))
        return value.toLatin1();
    // The old bytes are kept when the codec's reading of them equals the new value.
    if (old && m_codec.read(old->constData(), old->size()) == value)
        return *old; // unchanged: byte for byte
    Style style = Style::Unknown;
    // Only non-ASCII old bytes say anything about their encoding. ASCII old bytes leave the style
    // to styleOf().
    if (old && !LegacyText::isAscii(old->constData(), old->size()))
        style = LegacyText::isUtf8(old->constData(), old->size()) ? Style::Utf8 : Style::Legacy;
    if (style == Style::Unknown)
        style = styleOf(table, column);
    if (style == Style::Utf8)
        return value.toUtf8();
    std::optional<char32_t> refused;
    const QByteArray bytes = m_codec.encode(value, &refused);
    // The code point is written as upper-case hex padded to four digits: 0xE9 gives 00E9 and
    // 0x20AC gives 20AC. An empty column name makes the message name the table.
    if (refused)
        throw AppError(
            QStringLiteral("The field \"%1\" cannot hold the character \"%2\" (U+%3): this database "
                           "keeps its text as %4. Nothing was saved; change or remove the character.")
                .arg(column.isEmpty() ? table : column, charName(*refused),
                     QStringLiteral("%1").arg(static_cast<uint>(*refused), 4, 16, QLatin1Char('0')).toUpper(),
                     m_codec.name()));
    return bytes;
}

} // namespace brevanta

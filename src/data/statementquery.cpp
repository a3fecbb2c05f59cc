/*
 * Runs SQL with ":name" parameters on a Firebird connection. ParsedStatement::parse rewrites the
 * text into positional "?" form, noting each parameter's name and, where it can tell, its table
 * and column. prepare checks that every name has a value from setParam, prepares the statement,
 * binds by position and hands text columns without a character set to bindLegacyTexts. execSql
 * runs the statement and reports it to ChangeJournal. open keeps the statement in m_query for next
 * and value until close, and close runs first in each setSql, execSql and open.
 */
#include "data/statementquery.h"

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbstatement.h"
#include "data/textcolumns.h"

#include <QRegularExpression>

namespace brevanta
{

// Scans once, copying quoted text and "--" comments unchanged so a colon inside them is never
// taken for a parameter.
ParsedStatement ParsedStatement::parse(const QString &sql)
{
    ParsedStatement out;
    out.positional.reserve(sql.size());
    const int n = sql.size();
    int i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name runs to its closing quote; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.positional += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The comment stops before the newline, which the next pass copies.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.positional += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            // Only a colon followed by a letter or underscore starts a name, so "::" and ":1" stay
            // as text.
            int j = i + 1;
            while (j < n && isIdent(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            // "COLUMN = :name": the column the value goes to or is compared with.
            static const QRegularExpression assigned(QStringLiteral(R"((\w+)\s*=\s*$)"));
            // Only the last 80 characters written before the mark are examined. In "UPDATE T SET
            // NAME = :n", the copied text ends in "NAME = ", which gives NAME; "ID > :n" gives no
            // column.
            const QRegularExpressionMatch m = assigned.match(out.positional.right(80));
            out.columns << (m.hasMatch() ? m.captured(1).toUpper() : QString());
            out.positional += QLatin1Char('?');
            i = j;
        } else {
            out.positional += c;
            ++i;
        }
    }
    // The lazy ".*?" takes the first FROM after SELECT, so the table is the first one named there.
    static const QRegularExpression tableRe(
        QStringLiteral(R"(^\s*(?:UPDATE|INSERT\s+INTO|DELETE\s+FROM|SELECT\b.*?\bFROM)\s+(\w+))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch t = tableRe.match(out.positional);
    if (t.hasMatch())
        out.table = t.captured(1).toUpper();
    // INSERT INTO T (a, b, c) VALUES (?, ?, ?): the n-th value goes to the n-th column.
    static const QRegularExpression insertRe(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+\w+\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch ins = insertRe.match(out.positional);
    // For "INSERT INTO T (A, B) VALUES (:a, 'x')", parameter 0 gets column A. Marks inside a mixed
    // value are still counted so later parameters stay aligned. When a comma inside a value makes
    // the two counts differ, the columns found by the "=" rule are kept.
    if (ins.hasMatch()) {
        const QStringList cols = ins.captured(1).split(QLatin1Char(','));
        const QStringList values = ins.captured(2).split(QLatin1Char(','));
        if (cols.size() == values.size()) {
            int param = 0;
            for (int k = 0; k < values.size() && param < out.columns.size(); ++k) {
                const int marks = static_cast<int>(values[k].count(QLatin1Char('?')));
                if (marks == 1 && values[k].trimmed() == QLatin1String("?"))
                    out.columns[param] = cols[k].trimmed().toUpper();
                param += marks;
            }
        }
    }
    return out;
}

// Runs on the default connection unless setConnectionName changes it.
StatementQuery::StatementQuery(const QString &name, QObject *parent)
    : QObject(parent), m_connection(Connection::defaultName())
{
    setObjectName(name);
}

StatementQuery::~StatementQuery()
{
    close();
}

void StatementQuery::setSql(const QString &text)
{
    close();
    // Changing the text drops any open result and every parameter value.
    m_sql = text.split(QLatin1Char('\n'));
    m_params.clear();
}

void StatementQuery::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    m_params.clear();
}

void StatementQuery::setParam(const QString &name, const QVariant &value)
{
    // Names are upper-cased so they match the upper-case names from parse.
    m_params.insert(name.toUpper(), value);
}

std::unique_ptr<FbStatement> StatementQuery::prepare()
{
    const QString statement = text();
    if (!Connection::isOpen(m_connection))
        throw Connection::notOpen(m_connection, statement);
    const ParsedStatement parsed = ParsedStatement::parse(statement);
    // Every parameter needs a value before anything runs.
    for (const QString &name : parsed.names)
        if (!m_params.contains(name))
            throw DbError(QStringLiteral("The parameter \"%1\" has no value.").arg(name), statement);
    auto st = std::make_unique<FbStatement>(Connection::database(m_connection));
    try {
        st->prepare(parsed.positional);
        for (int i = 0; i < parsed.names.size(); ++i)
            st->bind(i, m_params.value(parsed.names[i]));
    } catch (const DbError &e) {
        // Rethrown with the text the caller wrote instead of the positional form.
        throw DbError(e.engineText(), statement);
    }
    // The legacy pass runs after the plain binds and rebinds those text parameters.
    if (st->textColumns() && st->textColumns()->hasLegacy())
        bindLegacyTexts(*st, parsed, statement);
    return st;
}

// Texts for columns without a character set go as the bytes the database
// keeps: an unchanged value of the row being updated byte for byte, a
// changed one encoded like the column's text.
void StatementQuery::bindLegacyTexts(FbStatement &st, const ParsedStatement &parsed, const QString &statement) const
{
    const TextColumns &texts = *st.textColumns();
    // Matches only a statement ending in "WHERE ID = <number>", whose one row can be read back.
    static const QRegularExpression byKey(QStringLiteral(R"(\bWHERE\s+ID\s*=\s*(-?\d+)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const bool isUpdate = parsed.positional.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive);
    const QRegularExpressionMatch key = byKey.match(parsed.positional);
    QHash<QString, QByteArray> oldRow;
    QHash<QString, bool> oldNull;
    bool oldRead = false;
    for (int i = 0; i < parsed.names.size(); ++i) {
        const QVariant v = m_params.value(parsed.names[i]);
        // Skips parameters that are not legacy text, null values, and values already given as
        // bytes, which keep the bind made in prepare.
        if (!st.paramIsLegacyText(i) || v.isNull() || v.metaType().id() == QMetaType::QByteArray)
            continue;
        const QString text = v.toString();
        const QString column = parsed.columns.value(i);
        const QString label = column.isEmpty() ? parsed.names[i] : column;
        const QByteArray *old = nullptr;
        // The stored row is consulted only for non-ASCII text bound to a known column in an UPDATE
        // by key. Every other value is encoded without it.
        if (isUpdate && key.hasMatch() && !parsed.table.isEmpty() && !column.isEmpty() && !text.isEmpty() &&
            !LegacyText::isAscii(text)) {
            // The row is read at most once per call, when the first parameter needs it, and is
            // then shared by the rest.
            if (!oldRead) {
                oldRead = true;
                FbStatement row(Connection::database(m_connection));
                row.prepare(QStringLiteral("SELECT * FROM ") + parsed.table + QStringLiteral(" WHERE ID = ") +
                            key.captured(1));
                row.execute();
                // When no row has that ID, oldRow stays empty and every value is encoded as new.
                if (row.fetch()) {
                    for (int c = 0; c < row.columnCount(); ++c) {
                        int length = 0;
                        const char *bytes = row.textData(c, &length);
                        oldRow.insert(row.columnName(c).toUpper(), QByteArray(bytes, length));
                        oldNull.insert(row.columnName(c).toUpper(), row.isNull(c));
                    }
                }
                row.close();
            }
            const auto it = oldRow.constFind(column);
            // A stored NULL gives no old bytes.
            if (it != oldRow.cend() && !oldNull.value(column))
                old = &it.value();
        }
        try {
            st.bind(i, texts.encode(parsed.table, label, text, old));
        } catch (const DbError &e) {
            throw DbError(e.engineText(), statement);
        }
    }
}

int StatementQuery::execSql()
{
    close();
    std::unique_ptr<FbStatement> st = prepare();
    try {
        st->execute();
    } catch (const DbError &e) {
        throw DbError(e.engineText(), text());
    }
    // The rows-affected count is passed on to ChangeJournal together with the named-parameter text
    // and values.
    const int rows = st->rowsAffected();
    // The client datasets of the table learn which records changed.
    ChangeJournal::noteStatement(m_connection, text(), m_params, rows);
    return rows;
}

void StatementQuery::open()
{
    close();
    std::unique_ptr<FbStatement> st = prepare();
    try {
        st->execute();
        // The first fetch makes the query stand on its first row, or at eof when there is none.
        m_eof = !st->fetch();
    } catch (const DbError &e) {
        throw DbError(e.engineText(), text());
    }
    // The statement is kept only after a successful first fetch. A throw leaves the query closed,
    // because close ran first.
    m_query = std::move(st);
}

void StatementQuery::next()
{
    // At eof, or when no query is open, next does nothing.
    if (m_query && !m_eof)
        m_eof = !m_query->fetch();
}

QVariant StatementQuery::value(const QString &field) const
{
    // Before open or past the last row every field reads as null. A name missing from the result
    // throws instead.
    if (!m_query || m_eof)
        return {};
    for (int i = 0; i < m_query->columnCount(); ++i)
        if (m_query->columnName(i).compare(field, Qt::CaseInsensitive) == 0)
            return m_query->value(i);
    throw DbError(QStringLiteral("The field \"%1\" is not in the result.").arg(field), text());
}

void StatementQuery::close()
{
    m_query.reset();
    // eof is also true while no statement is open.
    m_eof = true;
}

} // namespace brevanta

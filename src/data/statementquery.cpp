#include "data/statementquery.h"

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/connection.h"
#include "data/fbstatement.h"

namespace brevanta
{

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
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.positional += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdent(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.positional += QLatin1Char('?');
            i = j;
        } else {
            out.positional += c;
            ++i;
        }
    }
    return out;
}

StatementQuery::StatementQuery(const QString &name, QObject *parent) : QObject(parent)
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
    m_params.insert(name.toUpper(), value);
}

std::unique_ptr<FbStatement> StatementQuery::prepare()
{
    const QString statement = text();
    if (!Connection::isOpen())
        throw DbError(QStringLiteral("The database is not open."), statement);
    const ParsedStatement parsed = ParsedStatement::parse(statement);
    // Every parameter needs a value before anything runs.
    for (const QString &name : parsed.names)
        if (!m_params.contains(name))
            throw DbError(QStringLiteral("The parameter \"%1\" has no value.").arg(name), statement);
    auto st = std::make_unique<FbStatement>(Connection::database());
    try {
        st->prepare(parsed.positional);
        for (int i = 0; i < parsed.names.size(); ++i)
            st->bind(i, m_params.value(parsed.names[i]));
    } catch (const DbError &e) {
        throw DbError(e.engineText(), statement);
    }
    return st;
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
    const int rows = st->rowsAffected();
    // The client datasets of the table learn which records changed.
    ChangeJournal::noteStatement(text(), m_params, rows);
    return rows;
}

void StatementQuery::open()
{
    close();
    std::unique_ptr<FbStatement> st = prepare();
    try {
        st->execute();
        m_eof = !st->fetch();
    } catch (const DbError &e) {
        throw DbError(e.engineText(), text());
    }
    m_query = std::move(st);
}

void StatementQuery::next()
{
    if (m_query && !m_eof)
        m_eof = !m_query->fetch();
}

QVariant StatementQuery::value(const QString &field) const
{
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
    m_eof = true;
}

} // namespace brevanta

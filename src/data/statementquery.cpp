#include "data/statementquery.h"

#include "app/errors.h"
#include "data/connection.h"

#include <QSqlError>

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

StatementQuery::~StatementQuery() = default;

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

void StatementQuery::run(QSqlQuery &q)
{
    const QString statement = text();
    if (!Connection::isOpen())
        throw DbError(QStringLiteral("The database is not open."), statement);
    const ParsedStatement parsed = ParsedStatement::parse(statement);
    q.setForwardOnly(true);
    if (!q.prepare(parsed.positional))
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(),
                      statement);
    for (const QString &name : parsed.names) {
        auto it = m_params.constFind(name);
        if (it == m_params.constEnd())
            throw DbError(QStringLiteral("The parameter \"%1\" has no value.").arg(name), statement);
        q.addBindValue(*it);
    }
    if (!q.exec())
        throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(),
                      statement);
}

int StatementQuery::execSql()
{
    close();
    QSqlQuery q(Connection::database());
    run(q);
    return q.numRowsAffected();
}

void StatementQuery::open()
{
    close();
    auto q = std::make_unique<QSqlQuery>(Connection::database());
    run(*q);
    m_eof = !q->next();
    m_query = std::move(q);
}

void StatementQuery::next()
{
    if (m_query && !m_eof)
        m_eof = !m_query->next();
}

QVariant StatementQuery::value(const QString &field) const
{
    if (!m_query || m_eof)
        return {};
    const QSqlRecord rec = m_query->record();
    const int i = rec.indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("The field \"%1\" is not in the result.").arg(field), text());
    return m_query->value(i);
}

void StatementQuery::close()
{
    m_query.reset();
    m_eof = true;
}

} // namespace brevanta

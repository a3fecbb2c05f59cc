/*
 * Implements PreparedStatement. The constructor parses the named parameters into positional SQL
 * and prepares it inside the transaction. setParam stores values under upper-cased names, and each
 * run binds every name by its position, executes, and rethrows engine errors with the statement
 * text. exec also reports the write to the transaction.
 */
#include "data/transaction.h"

#include "core/errors.h"
#include "data/fbstatement.h"
#include "data/statementquery.h"

namespace brevanta
{

PreparedStatement::PreparedStatement(Transaction &transaction, const QString &sql)
    : m_transaction(transaction), m_sql(sql)
{
    const ParsedStatement parsed = ParsedStatement::parse(sql);
    m_names = parsed.names;
    m_statement = std::make_unique<FbStatement>(transaction);
    try {
        m_statement->prepare(parsed.positional);
    } catch (const DbError &e) {
        // Rethrown with the statement as written, not the positional text given to the engine.
        throw DbError(e.engineText(), m_sql);
    }
}

PreparedStatement::~PreparedStatement() = default;

bool PreparedStatement::hasParam(const QString &name) const
{
    return m_names.contains(name.toUpper());
}

void PreparedStatement::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.toUpper();
    if (!m_names.contains(key))
        throw DbError(QStringLiteral("The statement has no parameter \"%1\".").arg(name), m_sql);
    m_values.insert(key, value);
}

void PreparedStatement::bindAll()
{
    // Name i is bound at position i, so m_names must follow the order of the positional markers.
    for (int i = 0; i < m_names.size(); ++i) {
        const auto it = m_values.constFind(m_names[i]);
        if (it == m_values.cend())
            throw DbError(QStringLiteral("The parameter \"%1\" has no value.").arg(m_names[i]), m_sql);
        m_statement->bind(i, it.value());
    }
}

int PreparedStatement::exec()
{
    bindAll();
    try {
        m_statement->execute();
    } catch (const DbError &e) {
        throw DbError(e.engineText(), m_sql);
    }
    const int rows = m_statement->rowsAffected();
    // Reported only after a successful execute, once for each run, with the values bound in that
    // run.
    m_transaction.noteWrite(m_sql, m_values, rows);
    return rows;
}

QVariant PreparedStatement::selectValue()
{
    bindAll();
    try {
        m_statement->execute();
        QVariant value;
        if (m_statement->fetch() && m_statement->columnCount() > 0)
            value = m_statement->value(0);
        // Closing the cursor lets the same prepared statement execute again.
        m_statement->close();
        return value;
    } catch (const DbError &e) {
        throw DbError(e.engineText(), m_sql);
    }
}

} // namespace brevanta

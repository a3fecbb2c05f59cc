/*
 * Builds a DbError's message from the engine text, adding the failing statement after a blank line
 * when there is one. The same details are logged on the database category.
 */
#include "core/errors.h"

#include "core/logging.h"

namespace brevanta
{

DbError::DbError(const QString &engineText, const QString &statement)
    : AppError(statement.isEmpty() ? engineText : engineText + QStringLiteral("\n\nStatement: ") + statement),
      m_engineText(engineText), m_statement(statement)
{
    if (statement.isEmpty())
        qCDebug(lcDb).noquote() << "database error:" << engineText;
    else
        qCDebug(lcDb).noquote() << "statement failed:" << engineText << "\nstatement:" << statement;
}

} // namespace brevanta

#pragma once

#include <QString>
#include <stdexcept>

namespace brevanta
{

// The one error type below the user interface. The UI catches it at the end of
// a command and shows message() in the error box; nothing below the UI shows it.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An error of the database engine, with the engine's own text and the statement.
class DbError : public AppError
{
public:
    // Logs the failure on brevanta.db at debug level.
    DbError(const QString &engineText, const QString &statement);
    const QString &engineText() const { return m_engineText; }
    const QString &statement() const { return m_statement; }

private:
    QString m_engineText;
    QString m_statement;
};

} // namespace brevanta

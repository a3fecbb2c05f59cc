#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace brevanta
{

class FbStatement;

// One write transaction over several statements on the program's connection
// (read committed, waiting on locks). Nothing written inside it is kept until
// commit(); a transaction that ends without commit() is rolled back, so an
// exception between the first write and the commit stores nothing.
class Transaction
{
public:
    // Starts on the program's connection; throws DbError.
    Transaction();
    explicit Transaction(const QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const;
    // Throws DbError; the transaction has ended either way.
    void commit();
    void rollback();

private:
    friend class FbStatement;
    friend class BlobWriter;
    friend class BlobReader;
    friend class PreparedStatement;
    // A write of a statement run inside: the change journal learns of it
    // when (and only if) the transaction commits.
    void noteWrite(const QString &sql, const QHash<QString, QVariant> &values, int rows);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A statement prepared once inside a transaction and run many times with new
// values. Parameters are named (":name") and match without regard to case; a
// run is refused while a parameter has no value, and a value for a name the
// statement does not have is refused too. Errors are DbError with the engine's
// text and the statement.
class PreparedStatement
{
public:
    PreparedStatement(Transaction &transaction, const QString &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    const QString &text() const { return m_sql; }
    // The parameter names in order of appearance, upper case.
    const QStringList &names() const { return m_names; }
    bool hasParam(const QString &name) const;

    // Values stay bound from one run to the next until set again.
    void setParam(const QString &name, const QVariant &value);
    // Runs an INSERT, UPDATE or DELETE; returns the number of rows affected.
    int exec();
    // Runs a SELECT and returns the first column of its first row (null when
    // there is no row); the statement can run again afterwards.
    QVariant selectValue();

private:
    void bindAll();

    Transaction &m_transaction;
    QString m_sql;
    QStringList m_names;
    QHash<QString, QVariant> m_values;
    std::unique_ptr<FbStatement> m_statement;
};

} // namespace brevanta

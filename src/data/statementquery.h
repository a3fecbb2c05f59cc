#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace brevanta
{

// A statement with named parameters (":name"), as the record code writes them.
// Parameter names match without regard to case; a statement refuses to run
// while one of its parameters has no value, so nothing is ever written with a
// silently empty value.
struct ParsedStatement {
    QString positional; // the text with every ":name" replaced by "?"
    QStringList names;  // the parameter names in order of appearance, upper case
    // The table the statement writes or reads first, and for each parameter
    // the column it is written to or compared with ("COL = :p", an INSERT's
    // column list); upper case, empty when not known.
    QString table;
    QStringList columns;
    static ParsedStatement parse(const QString &sql);
};

// The statement query of a kind (and utilQuery): SQL text, named parameters,
// execute or open-read-close. Errors are thrown as DbError with the engine's
// text and the statement.
class StatementQuery : public QObject
{
    Q_OBJECT
public:
    explicit StatementQuery(const QString &name, QObject *parent = nullptr);
    ~StatementQuery() override;

    // The connection the statement runs on (the program's one by default).
    const QString &connectionName() const { return m_connection; }
    void setConnectionName(const QString &name) { m_connection = name; }

    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    QString text() const { return m_sql.join(QLatin1Char('\n')); }
    void setSql(const QString &text);
    void setSql(const QStringList &lines);

    // ParamByName(name).Value := value
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }

    // Runs an INSERT, UPDATE or DELETE; returns the number of rows affected.
    int execSql();

    // Runs a SELECT and stands on its first row (eof() when there is none).
    void open();
    bool isOpen() const { return m_query != nullptr; }
    bool eof() const { return m_eof; }
    void next();
    QVariant value(const QString &field) const;
    void close();

private:
    std::unique_ptr<class FbStatement> prepare();
    void bindLegacyTexts(class FbStatement &st, const ParsedStatement &parsed, const QString &statement) const;

    QStringList m_sql;
    QString m_connection;
    QHash<QString, QVariant> m_params;
    std::unique_ptr<class FbStatement> m_query;
    bool m_eof = true;
};

} // namespace brevanta

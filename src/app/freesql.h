#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTableView;

namespace brevanta
{

class DataModule;

// The rows a free SQL statement returned, in a window of their own that
// nothing can edit ("SqlResultForm", grid "SqlResultGrid").
class SqlResultWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SqlResultWindow(QWidget *parent = nullptr);

    QStandardItemModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QLabel *countLabel() const { return m_count; }

private:
    QStandardItemModel *m_model;
    QTableView *m_grid;
    QLabel *m_count;
};

// "Go" of the free-SQL box (administrators only). The statement runs in a
// transaction of its own:
// - one that returns rows shows them in a SqlResultWindow;
// - one that changes data says how many rows of which table it changed and
//   asks "Commit" or "Roll back" (no row changed: rolled back, and said so);
// - one that changes the structure (CREATE, ALTER, DROP, ...) is asked about
//   before it runs, and committed when it succeeds.
// An error rolls back and shows the engine's message.
class FreeSqlRunner
{
public:
    // windowParent owns the result windows.
    FreeSqlRunner(DataModule &dmod, QWidget *windowParent);

    enum class StatementKind { Data, Structure };
    static StatementKind kindOf(const QString &sql);
    // The table an INSERT, UPDATE, DELETE or MERGE writes; empty when unknown.
    static QString changedTable(const QString &sql);

    void run(const QString &sql);

private:
    void runInTransaction(const QString &sql, StatementKind kind);

    DataModule &m_dmod;
    QWidget *m_parent;
};

} // namespace brevanta

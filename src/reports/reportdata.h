#pragma once

#include "core/kind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace brevanta
{

class BrowseQuery;
class ClientDataset;
class DataModule;

// The report-side view of one client dataset: the rows a report walks, in the
// dataset's current order, within a range that stays as the last command set
// it (first to last, or the dataset's current row alone).
class ReportDataSet
{
public:
    ReportDataSet(const QString &name, ClientDataset *dataset);

    const QString &name() const { return m_name; }
    ClientDataset *dataset() const { return m_dataset; }

    bool currentToCurrent() const { return m_currentOnly; }
    void setFirstToLast() { m_currentOnly = false; }
    void setCurrentToCurrent() { m_currentOnly = true; }

    // The dataset rows a report prints, in printing order.
    std::vector<int> rows() const;
    // While narrowed: the order to print the dataset's rows in (empty: the dataset's own).
    void setRowOrder(std::vector<int> order) { m_order = std::move(order); }

private:
    QString m_name;
    ClientDataset *m_dataset;
    bool m_currentOnly = false;
    std::vector<int> m_order;
};

// How a grid's dataset is narrowed to its selected rows for one report: the
// statement head, the tail after the ID list and the browse query it replaces.
struct NarrowingSpec {
    const char *prepare; // PrepareMultiStrains, ...
    const char *release; // ReleaseMultiStrains, ...
    Kind kind;
    bool custom;
    const char *grid;
    const char *head;
    const char *tail;
};
// The ten narrowing pairs; nullptr for a grid without one (species).
const NarrowingSpec *narrowingFor(Kind kind, bool custom);
const std::vector<NarrowingSpec> &narrowingSpecs();

// "SELECT * FROM STRAINS WHERE (ID = 12) OR (ID = 15)" + tail, the IDs in the given order.
QString narrowedStatement(const NarrowingSpec &spec, const QList<int> &ids);

// The report data sets of every grid that prints, and the statement kept
// while one of them is narrowed.
class ReportDataSets
{
public:
    explicit ReportDataSets(DataModule &dmod);
    ~ReportDataSets();

    // By design name ("StrainDataset", "CustomDataset", ...); throws AppError when unknown.
    ReportDataSet &byName(const QString &name);
    ReportDataSet &forGrid(Kind kind, bool custom);
    BrowseQuery *queryFor(Kind kind, bool custom) const;
    DataModule &dmod() const { return m_dmod; }

    // The browse statement as it was before the last narrowing.
    QString SavedReportSQL;

private:
    DataModule &m_dmod;
    std::vector<std::unique_ptr<ReportDataSet>> m_sets;
};

// One narrowing of a grid's dataset to rows picked by their IDs, for the time
// of one report. The constructor saves the browse statement, suspends display
// updates and runs the ID-list statement; release() (or the destructor, when
// a report failed part-way) puts the saved statement back, reloads the rows,
// makes the former current row current again and resumes display updates.
// The rows print in the order the grid showed them.
class Narrowing
{
public:
    using Suspend = std::function<void(bool suspended)>;
    // No IDs: nothing is narrowed. Throws DbError when the statement fails,
    // after the dataset is restored.
    Narrowing(ReportDataSets &sets, const NarrowingSpec &spec, const QList<int> &ids, Suspend suspend = {});
    ~Narrowing();
    Narrowing(const Narrowing &) = delete;
    Narrowing &operator=(const Narrowing &) = delete;

    bool narrowed() const { return m_narrowed; }
    QString statement() const { return m_statement; }
    // Restores the dataset; throws DbError when the saved statement fails again
    // (the statement is back in the browse query all the same).
    void release();

private:
    void restore();

    ReportDataSets &m_sets;
    ReportDataSet &m_set;
    BrowseQuery *m_query;
    Suspend m_suspend;
    QStringList m_savedLines;
    QString m_statement;
    int m_currentId = -1;
    bool m_narrowed = false;
};

// The IDs a "Selected" command narrows to: the selected rows' IDs, or the
// current row's alone when none is selected (none at all for an empty dataset).
QList<int> idsToNarrow(const ClientDataset &dataset, const QList<int> &selectedIds);

} // namespace brevanta

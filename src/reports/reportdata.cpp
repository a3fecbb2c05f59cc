/*
 * Builds the report-side row views over the client datasets and narrows a grid's dataset to picked
 * IDs for the time of one report. ReportDataSets creates one ReportDataSet per entry of the spec
 * table, and forGrid finds a set by its position in that table, so the table and the vector must
 * stay in the same order. A Narrowing swaps the browse query's statement for an ID-list statement,
 * refreshes, and gives the set a row order that follows the grid's former positions; restore()
 * undoes this. ReportDataSet::rows() then yields the current row alone, that order, or every row
 * in dataset order.
 */
#include "reports/reportdata.h"

#include "core/errors.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"

#include <QHash>

#include <algorithm>

namespace brevanta
{

ReportDataSet::ReportDataSet(const QString &name, ClientDataset *dataset) : m_name(name), m_dataset(dataset) {}

// Current-only mode wins over any narrowing order; for example, current row 3 of 10 gives {3}, and
// a current row of -1 or past the end gives an empty list.
std::vector<int> ReportDataSet::rows() const
{
    std::vector<int> rows;
    const int count = m_dataset->recordCount();
    if (m_currentOnly) {
        const int current = m_dataset->currentRow();
        if (current >= 0 && current < count)
            rows.push_back(current);
        return rows;
    }
    // The saved order is used only when its length matches the record count; otherwise rows are
    // 0..count-1, so count 4 with an empty order gives {0,1,2,3}.
    if (static_cast<int>(m_order.size()) == count)
        return m_order;
    rows.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows[static_cast<size_t>(i)] = i;
    return rows;
}

namespace
{

// The grids that print, with their report data sets.
struct DataSetSpec {
    const char *name;
    Kind kind;
    bool custom;
};
// forGrid reads this array by the index of m_sets, which the constructor fills in this same order,
// so entries must not be reordered in one place only.
const DataSetSpec kDataSets[] = {
    {"StrainDataset", Kind::Strain, false},
    {"PlasmidDataset", Kind::Plasmid, false},
    {"OligoDataset", Kind::Oligo, false},
    {"AntibodyDataset", Kind::Antibody, false},
    {"InventoryDataset", Kind::Inventory, false},
    {"SpeciesDataset", Kind::Species, false},
    {"CustomDataset", Kind::Strain, true},
    {"CustomPlasmidDataset", Kind::Plasmid, true},
    {"CustomOligoDataset", Kind::Oligo, true},
    {"CustomAntibodyDataset", Kind::Antibody, true},
    {"CustomInventoryDataset", Kind::Inventory, true},
};

} // namespace

const std::vector<NarrowingSpec> &narrowingSpecs()
{
    static const std::vector<NarrowingSpec> specs = {
        {"PrepareMultiStrains", "ReleaseMultiStrains", Kind::Strain, false, "StrainGrid",
         "SELECT * FROM STRAINS WHERE ", ""},
        {"PrepareMultiPlasmids", "ReleaseMultiPlasmids", Kind::Plasmid, false, "PlasmidGrid",
         "SELECT * FROM PLASMID WHERE ", ""},
        {"PrepareMultiOligos", "ReleaseMultiOligos", Kind::Oligo, false, "OligoGrid", "SELECT * FROM OLIGO WHERE ", ""},
        {"PrepareMultiAntibodies", "ReleaseMultiAntibodies", Kind::Antibody, false, "AntibodyGrid",
         "SELECT * FROM ANTIBODY WHERE ", ""},
        {"PrepareMultiInv", "ReleaseMultiInv", Kind::Inventory, false, "InventoryGrid",
         "SELECT * FROM INVENTORY WHERE ", ""},
        {"PrepareMultiStrainsCust", "ReleaseMultiStrainsCust", Kind::Strain, true, "CustomStrainGrid",
         "SELECT * FROM STRAINS WHERE ", " AND CUSTOMSTRAIN = 1"},
        {"PrepareMultiPlasmidsCust", "ReleaseMultiPlasmidsCust", Kind::Plasmid, true, "CustomPlasmidGrid",
         "SELECT * FROM PLASMID WHERE ", "AND CUSTOMPLASMID = 1"},
        {"PrepareMultiOligosCust", "ReleaseMultiOligosCust", Kind::Oligo, true, "CustomOligoGrid",
         "SELECT * FROM OLIGO WHERE ", " AND CUSTOMOLIGO = 1"},
        {"PrepareMultiAntibodiesCust", "ReleaseMultiAntibodiesCust", Kind::Antibody, true, "CustomAntibodyGrid",
         "SELECT * FROM ANTIBODY WHERE ", ""},
        {"PrepareMultiInvCust", "ReleaseMultiInvCust", Kind::Inventory, true, "CustomInventoryGrid",
         "SELECT * FROM INVENTORY WHERE ", " AND CUSTOMID = 1"},
    };
    return specs;
}

// The returned pointer points into the function-local static vector, so it stays valid for the
// rest of the program.
const NarrowingSpec *narrowingFor(Kind kind, bool custom)
{
    for (const NarrowingSpec &s : narrowingSpecs())
        if (s.kind == kind && s.custom == custom)
            return &s;
    return nullptr;
}

// Trace: ids {12,15} give head + "(ID = 12) OR (ID = 15)" + tail, in the given order; an empty
// list gives head and tail alone, which Narrowing never builds.
QString narrowedStatement(const NarrowingSpec &spec, const QList<int> &ids)
{
    QString sql = QLatin1String(spec.head);
    for (int i = 0; i < ids.size(); ++i) {
        sql += QStringLiteral("(ID = ") + QString::number(ids[i]);
        sql += i + 1 < ids.size() ? QStringLiteral(") OR ") : QStringLiteral(")");
    }
    return sql + QLatin1String(spec.tail);
}

QList<int> idsToNarrow(const ClientDataset &dataset, const QList<int> &selectedIds)
{
    // Selected IDs win; otherwise the current row's ID, and an empty list when there is no current
    // row or no ID field, which makes Narrowing do nothing.
    if (!selectedIds.isEmpty())
        return selectedIds;
    const int current = dataset.currentRow();
    const int id = dataset.fieldIndex(QStringLiteral("ID"));
    if (current < 0 || current >= dataset.recordCount() || id < 0)
        return {};
    return {dataset.intValue(current, id)};
}

ReportDataSets::ReportDataSets(DataModule &dmod) : m_dmod(dmod)
{
    for (const DataSetSpec &s : kDataSets)
        m_sets.push_back(std::make_unique<ReportDataSet>(QLatin1String(s.name),
                                                         s.custom ? dmod.customDataset(s.kind) : dmod.dataset(s.kind)));
}

ReportDataSets::~ReportDataSets() = default;

ReportDataSet &ReportDataSets::byName(const QString &name)
{
    for (auto &set : m_sets)
        if (set->name() == name)
            return *set;
    throw AppError(QStringLiteral("There is no report data set named \"%1\".").arg(name));
}

// Relies on m_sets matching kDataSets index for index; a kind and custom pair with no entry, such
// as custom species, throws.
ReportDataSet &ReportDataSets::forGrid(Kind kind, bool custom)
{
    for (size_t i = 0; i < m_sets.size(); ++i)
        if (kDataSets[i].kind == kind && kDataSets[i].custom == custom)
            return *m_sets[i];
    throw AppError(QStringLiteral("This list has no reports."));
}

BrowseQuery *ReportDataSets::queryFor(Kind kind, bool custom) const
{
    return custom ? m_dmod.customQuery(kind) : m_dmod.query(kind);
}

Narrowing::Narrowing(ReportDataSets &sets, const NarrowingSpec &spec, const QList<int> &ids, Suspend suspend)
    : m_sets(sets), m_set(sets.forGrid(spec.kind, spec.custom)), m_query(sets.queryFor(spec.kind, spec.custom)),
      m_suspend(std::move(suspend))
{
    // With no IDs m_narrowed stays false, so release() and the destructor do nothing.
    if (ids.isEmpty())
        return;
    ClientDataset *ds = m_set.dataset();
    const int idField = ds->fieldIndex(QStringLiteral("ID"));
    // The current ID is taken before the refresh replaces the rows, so restore() can locate the
    // same record again; it stays -1 without a current row or ID field.
    if (ds->currentRow() >= 0 && idField >= 0)
        m_currentId = ds->intValue(ds->currentRow(), idField);

    // The order in which the grid shows the picked rows.
    QHash<int, int> gridPosition;
    // Maps each ID to its grid row before narrowing; with duplicate IDs the later row wins.
    for (int row = 0; row < ds->recordCount() && idField >= 0; ++row)
        gridPosition.insert(ds->intValue(row, idField), row);

    m_statement = narrowedStatement(spec, ids);
    // Both are saved before setSql: the lines for restore(), the text for SavedReportSQL.
    m_savedLines = m_query->sql();
    m_sets.SavedReportSQL = m_query->text();
    if (m_suspend)
        m_suspend(true);
    // The flag is set before the statement changes so that a failing refresh's restore() really
    // puts the old statement back.
    m_narrowed = true;
    m_query->setSql({m_statement});
    try {
        ds->refresh();
    } catch (...) {
        restore();
        throw;
    }
    // Trace: the grid showed ID 15 at row 2 and ID 12 at row 7, the narrowed rows are 0 = 12 and 1
    // = 15, so the order becomes {1,0}; an ID missing from the map falls back to its own index,
    // and the stable sort keeps ties in statement order.
    std::vector<int> order(static_cast<size_t>(ds->recordCount()));
    for (int i = 0; i < ds->recordCount(); ++i)
        order[static_cast<size_t>(i)] = i;
    if (idField >= 0)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return gridPosition.value(ds->intValue(a, idField), a) < gridPosition.value(ds->intValue(b, idField), b);
        });
    m_set.setRowOrder(std::move(order));
}

Narrowing::~Narrowing()
{
    // Only AppError is swallowed, so a report's own exception keeps travelling while the stack
    // unwinds.
    try {
        restore();
    } catch (const AppError &) {
        // The report's own error is on its way to the user; the statement is back.
    }
}

void Narrowing::release()
{
    restore();
}

void Narrowing::restore()
{
    if (!m_narrowed)
        return;
    // Cleared first so the work runs at most once even if the refresh below throws; the row order
    // is emptied so rows() falls back to dataset order.
    m_narrowed = false;
    m_set.setRowOrder({});
    m_query->setSql(m_savedLines);
    // The resume call sits in a destructor so display updates resume even when refresh or locate
    // throws.
    struct Resume {
        const Suspend &fn;
        ~Resume()
        {
            if (fn)
                fn(false);
        }
    } resume{m_suspend};
    ClientDataset *ds = m_set.dataset();
    ds->refresh();
    if (m_currentId >= 0)
        ds->locate(QStringLiteral("ID"), m_currentId);
}

} // namespace brevanta

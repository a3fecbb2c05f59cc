/*
 * Builds and runs the statement of a click on a grid's column title while keeping the search bar's
 * current filter. The builders map a looked-up name field to its key column. When the search
 * covers all columns, they reuse the all-columns sort builders; otherwise they assemble the
 * one-column condition, the species or flag line and the ORDER BY themselves. For a calculated
 * field, the run orders by the record number and then has the dataset sort its held rows by that
 * field. This step must follow runMain or runCustom, because both clear that order.
 */
#include "browse/sortstatements.h"

#include "browse/browsekinds.h"
#include "browse/searchstatements.h"
#include "data/clientdataset.h"

namespace brevanta
{
namespace SearchStatements
{

QString sortColumnOfField(Kind kind, const QString &field)
{
    const BrowseKind &b = browseKind(kind);
    // Matching ignores case, so "SpeciesName" also maps; SPECIESID is used only on species-filter
    // kinds, and other kinds keep the field as given.
    if (field.compare(QLatin1String("speciesname"), Qt::CaseInsensitive) == 0 && b.has(BrowseOption::SpeciesFilter))
        return QStringLiteral("SPECIESID");
    if (field.compare(QLatin1String("locationname"), Qt::CaseInsensitive) == 0)
        return QLatin1String(b.locationColumn);
    return field;
}

QStringList titleClickSort(Kind kind, const QString &field, const SearchState &state)
{
    const BrowseKind &b = browseKind(kind);
    const QString order = sortColumnOfField(kind, field);
    // A text with item 0 ("All columns") reuses the all-columns sort; any other item, or an empty
    // text, builds the lines below.
    if (!state.text.isEmpty() && state.columnItem == 0)
        return sortAllColumnsSearch(state.speciesKey, b.searchKind, state.text, order);

    QStringList lines{b.first()};
    const bool hasText = !state.text.isEmpty();
    if (hasText)
        lines << oneColumnConditionLine(kind, state.columnTitle, state.text);
    // For example, an empty text with species key 7 gives the first line, "WHERE SPECIESID = '7'"
    // and the order line.
    if (b.has(BrowseOption::SpeciesFilter) && state.speciesKey != 0)
        lines << speciesLine(state.speciesKey, hasText);
    lines << orderLine(order);
    return lines;
}

QStringList customTitleClickSort(Kind kind, const QString &field, const SearchState &state)
{
    const BrowseKind &b = browseKind(kind);
    const QString order = sortColumnOfField(kind, field);
    // Same split as titleClickSort, with the custom list's all-columns sort and its flag line.
    if (!state.text.isEmpty() && state.columnItem == 0)
        return sortCustomAllColumnsSearch(b.kind, state.text, order);

    QStringList lines{b.first()};
    const bool hasText = !state.text.isEmpty();
    if (hasText)
        lines << oneColumnConditionLine(kind, state.columnTitle, state.text);
    lines << flagLine(kind, hasText);
    lines << orderLine(order);
    return lines;
}

namespace
{

// A calculated column (an oligo's figures) has no table column to order by:
// the statement orders by the record number, then the rows held are sorted
// by the figure, again after every refresh, until another title click or a
// search runs a statement of its own.
bool calculated(const ClientDataset &rows, const QString &field)
{
    // A field the dataset does not know gives index -1 and counts as not calculated.
    const int f = rows.fieldIndex(field);
    return f >= 0 && rows.field(f).kind == DatasetField::Calculated;
}

void sortByFigure(ClientDataset &rows, const QString &field)
{
    // The order is set first so that the refresh already sorts by the figure.
    rows.setCalculatedOrder(field);
    rows.refresh();
}

} // namespace

void titleClickSort(DataModule &dmod, Kind kind, const QString &field, const SearchState &state)
{
    const bool figure = calculated(*dmod.dataset(kind), field);
    // A calculated field has no table column, so the statement orders by the record number
    // instead.
    const QString order = figure ? QLatin1String(browseKind(kind).numberColumn) : field;
    runMain(dmod, kind, titleClickSort(kind, order, state), RowAfter::First);
    if (figure)
        sortByFigure(*dmod.dataset(kind), field);
}

void customTitleClickSort(DataModule &dmod, Kind kind, const QString &field, const SearchState &state)
{
    const bool figure = calculated(*dmod.customDataset(kind), field);
    const QString order = figure ? QLatin1String(browseKind(kind).numberColumn) : field;
    runCustom(dmod, kind, customTitleClickSort(kind, order, state),
              browseKind(kind).has(BrowseOption::CustomSortReopens) ? RowAfter::First : RowAfter::Keep);
    if (figure)
        sortByFigure(*dmod.customDataset(kind), field);
}

} // namespace SearchStatements
} // namespace brevanta

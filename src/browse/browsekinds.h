#pragma once

#include "core/kind.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevanta
{

// A search column that shows a looked-up name: its condition tests the name
// in the other table through the row's key column. Attachment: the names of
// the files kept with the record (the column is the record's ID).
enum class SearchLookup { None, Location, Species, Attachment };

// One title of the search column choice and what it searches.
struct SearchTitle {
    const char *title;  // exactly as the grid's column title reads
    const char *column; // the table column (the key column of a lookup)
    SearchLookup lookup = SearchLookup::None;
};

enum class BrowseOption {
    SpeciesFilter = 0x1,         // the species filter narrows the kind (strains)
    EmptyOneColumnOrdered = 0x2, // a single-column search with no text keeps its order line
    CustomSortReopens = 0x4,     // a custom title-click sort starts again at the first row
};
Q_DECLARE_FLAGS(BrowseOptions, BrowseOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(BrowseOptions)

// Everything in which the five main kinds differ while browsing: the tables,
// the search lists, the order lines, the custom-list flag and the titles.
struct BrowseKind {
    Kind kind;
    int searchKind; // item of the search kind choice (0 strains .. 4 inventories)
    int customPage; // position of the kind's custom page among the main window's pages
    const char *table;
    const char *firstLine; // "SELECT * FROM STRAINS"

    std::vector<const char *> allColumns;           // all-columns search of the main grid
    std::vector<const char *> customAllColumns;     // all-columns search of the custom page
    std::vector<const char *> customSortAllColumns; // the same when it serves a title-click sort

    const char *searchOrder; // fixed order line of the main all-columns search
    const char *customOrder; // fixed order line of the custom page's all-columns search
    const char *flagColumn;  // the custom-list flag
    const char *locationColumn;
    const char *numberColumn; // the record number, the one integer column searched

    BrowseOptions options;

    std::vector<SearchTitle> titles;

    QString first() const { return QLatin1String(firstLine); }
    bool has(BrowseOption option) const { return options.testFlag(option); }
    // The title's entry, or nullptr when the kind has no column of that title.
    const SearchTitle *title(const QString &text) const;
};

// The page of the search kind choice for "custom list".
inline constexpr int kCustomSearchKind = 5;

const BrowseKind &browseKind(Kind kind);
// The main kind of a search kind (0 to 4) or of a custom page position (5 to 9).
std::optional<Kind> kindOfSearchKind(int searchKind);
std::optional<Kind> kindOfCustomPage(int pagePosition);

} // namespace brevanta

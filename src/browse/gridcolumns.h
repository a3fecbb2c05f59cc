#pragma once

#include "core/kind.h"

#include <QFlags>
#include <QString>

namespace brevanta
{

// One design column of a grid: the field it shows, its title and its width
// in pixels (0: the grid's default width). Number columns that the design
// left-aligns say so; any other integer field is right-aligned.
struct GridColumnSpec {
    const char *field;
    const char *title;
    int width;
    bool leftAligned;
};

// Which keys a grid reports when they are released.
enum class GridKeys {
    None,
    Delete,       // Delete only (custom lists: "Remove")
    AddAndDelete, // "+" of the main keyboard ("(+) Custom list") and Delete
};

// How a grid behaves.
enum class GridOption {
    Custom = 0x01,        // rows of the kind's custom list
    MultiSelect = 0x02,   // keeps a list of selected rows
    SelectionKept = 0x04, // selected rows stay painted when the grid loses the focus
    Tints = 0x08,         // rows with the colour mark 1 are painted grey and bold
    TitleClicks = 0x10,   // reports clicks on column titles (sorting)
    DoubleClick = 0x20,   // reports double-clicks (the pop-up menu)
};
Q_DECLARE_FLAGS(GridOptions, GridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(GridOptions)

// A grid of the main window described as data: its name (objectName), the
// kind whose rows it shows, whether from the custom list, and how it behaves.
struct GridSpec {
    const char *name;
    Kind kind;
    GridOptions options;
    GridKeys keys;
    const char *widthSection; // settings section of the column widths; nullptr: not stored
    const GridColumnSpec *columns;
    int columnCount;

    QString objectName() const { return QString::fromLatin1(name); }
    bool has(GridOption option) const { return options.testFlag(option); }
    bool custom() const { return has(GridOption::Custom); }
    // The design column showing field (case-insensitive), or nullptr.
    const GridColumnSpec *column(const QString &field) const;
};

namespace GridColumns
{

// Every grid, in the order main grids, reference grids, custom grids.
const GridSpec *specs();
int specCount();

// The grid of that name (case-sensitive, as objectName), or nullptr.
const GridSpec *find(const QString &name);
// The main or the custom grid of a main kind.
const GridSpec &mainGrid(Kind kind);
const GridSpec &customGrid(Kind kind);

// The five main kinds in the order of the show/hide page and of the layout
// steps: strains, oligos, plasmids, antibodies, inventory.
inline constexpr Kind kLayoutKinds[] = {Kind::Strain, Kind::Oligo, Kind::Plasmid, Kind::Antibody, Kind::Inventory};

// The settings sections of a main kind's layout: column order ("StrainGridOrder_user"),
// titles ("StrainGridOrder_user_title") and visibility ("Strain_col").
QString orderSection(Kind kind);
QString titleSection(Kind kind);
QString visibilitySection(Kind kind);

// The grids whose widths are stored, in the order they are read at start-up
// and in the order they are written on exit.
QStringList widthLoadOrder();
QStringList widthSaveOrder();

} // namespace GridColumns
} // namespace brevanta

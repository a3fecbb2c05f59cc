#pragma once

#include "core/kind.h"
#include "core/settingsfile.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <array>

class QListWidget;

namespace brevanta
{

class RecordGrid;

// The column layout of the grids: which columns of a main kind are shown
// (one check list per kind), their order and titles, and every grid's widths;
// restored from the settings file at start-up and written back on exit.
//
// For each main kind the main grid and its custom grid share one column
// order and one set of visible columns, driven from the main grid; each grid
// keeps widths of its own. Check-list item i stands for the column at
// position i of both grids.
class GridSetting : public QObject
{
    Q_OBJECT
public:
    explicit GridSetting(QObject *parent = nullptr);

    // Registers a grid (by its objectName); grids not registered are skipped.
    void addGrid(RecordGrid *grid);
    RecordGrid *grid(const QString &name) const;
    RecordGrid *mainGrid(Kind kind) const;
    RecordGrid *customGrid(Kind kind) const;

    // The show/hide check lists.
    QStringList columnItems(Kind kind) const;
    QVector<bool> columnTicks(Kind kind) const;
    // The texts of the ticked items (the search columns a kind offers).
    QStringList tickedTitles(Kind kind) const;
    // Rebuilds the kind's list from the main grid's columns in their current order, all ticked;
    // the columns themselves are not touched.
    void selectAllColumns(Kind kind);
    // All five lists: strains, oligos, plasmids, antibodies, inventory.
    void compileColumns();
    // A click in the list: takes the ticks and shows or hides column i of both grids by tick i.
    void setColumnTicks(Kind kind, const QVector<bool> &ticks);
    void showColumnChoices(Kind kind);
    // "Select all": rebuilds the list, all ticked, and shows every column of both grids.
    void selectAllAndShow(Kind kind);
    // Keeps a check-list widget in step with the kind's list: filled from it, and every
    // change of a tick in the widget acts as a click.
    void attachCheckList(Kind kind, QListWidget *list);

    // Stored layout, one kind or grid at a time. Loads read the settings file; saves write
    // the kind's keys at once; the *Entries functions give the keys without writing them.
    void loadGridOrder(Kind kind);
    void saveGridOrder(Kind kind);
    QVector<SettingsFile::Entry> gridOrderEntries(Kind kind) const;
    void loadColumnVisibility(Kind kind);
    void saveColumnVisibility(Kind kind);
    QVector<SettingsFile::Entry> columnVisibilityEntries(Kind kind) const;
    void loadGridWidth(RecordGrid *grid, const QString &section);
    void saveGridWidth(RecordGrid *grid, const QString &section);
    QVector<SettingsFile::Entry> gridWidthEntries(RecordGrid *grid, const QString &section) const;

    // Start-up, after the data are loaded: order of the five kinds, the check lists, the
    // visibility of the five kinds.
    void restoreOrderAndVisibility();
    // Start-up, after the species filter is filled: the widths of every grid that stores them.
    void restoreWidths();
    // Shut-down: visibility, order and titles, widths, in that order (to go into the one
    // write of everything saved on exit).
    QVector<SettingsFile::Entry> layoutEntries() const;
    // The same, written in one go.
    void saveLayout();

signals:
    // The kind's check list was rebuilt or its ticks changed.
    void columnListChanged(Kind kind);

private:
    struct ColumnList {
        QStringList items;
        QVector<bool> ticks;
        QPointer<QListWidget> widget;
    };
    ColumnList &list(Kind kind);
    const ColumnList &list(Kind kind) const;
    void applyTicks(Kind kind);
    void fillWidget(Kind kind);
    void readWidget(Kind kind);
    bool knowsField(Kind kind, const QString &field) const;
    QString designTitle(Kind kind, const QString &field) const;

    QHash<QString, QPointer<RecordGrid>> m_grids;
    std::array<ColumnList, kMainKindCount> m_lists;
    bool m_filling = false;
};

} // namespace brevanta

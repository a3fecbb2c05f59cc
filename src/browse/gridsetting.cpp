/*
 * Keeps one check list per main kind and applies it to that kind's main and custom grids, and
 * reads and writes column order, titles, ticks and widths as settings entries keyed by column
 * position. Lists are rebuilt from the main grid's titles, and their ticks drive setColumnShownAt
 * on both grids. An attached QListWidget is refilled from its list, with m_filling stopping the
 * refill from being read back as a click. Order must come before the lists, which are rebuilt from
 * the reordered main grid, and the lists before the ticks, which is the sequence
 * restoreOrderAndVisibility follows. Saving goes through settings().writeMany with entries built
 * by the *Entries functions.
 */
#include "browse/gridsetting.h"

#include "browse/gridcolumns.h"
#include "browse/recordgrid.h"
#include "data/clientdataset.h"

#include <QListWidget>
#include <QSet>

namespace brevanta
{

namespace
{

// Width a column gets when the settings hold none for its position.
constexpr int kStoredWidthDefault = 80;

// Settings keys are the bare position, e.g. column 3 is stored under key "3".
QString key(int position)
{
    return QString::number(position);
}

} // namespace

GridSetting::GridSetting(QObject *parent) : QObject(parent) {}

void GridSetting::addGrid(RecordGrid *grid)
{
    // A second grid with the same objectName replaces the first; grids are held by QPointer, so a
    // deleted grid reads as null.
    m_grids.insert(grid->objectName(), grid);
}

RecordGrid *GridSetting::grid(const QString &name) const
{
    // Null for an unknown name or for a grid that has been deleted.
    return m_grids.value(name).data();
}

RecordGrid *GridSetting::mainGrid(Kind kind) const
{
    return grid(GridColumns::mainGrid(kind).objectName());
}

RecordGrid *GridSetting::customGrid(Kind kind) const
{
    return grid(GridColumns::customGrid(kind).objectName());
}

GridSetting::ColumnList &GridSetting::list(Kind kind)
{
    // Expects a main kind: the array holds kMainKindCount lists indexed by the kind's value.
    return m_lists[static_cast<size_t>(kind)];
}

const GridSetting::ColumnList &GridSetting::list(Kind kind) const
{
    return m_lists[static_cast<size_t>(kind)];
}

// Check lists.

QStringList GridSetting::columnItems(Kind kind) const
{
    return list(kind).items;
}

QVector<bool> GridSetting::columnTicks(Kind kind) const
{
    return list(kind).ticks;
}

QStringList GridSetting::tickedTitles(Kind kind) const
{
    const ColumnList &l = list(kind);
    QStringList titles;
    // Past the end of ticks, value() gives false, so an item with no tick counts as unticked.
    for (int i = 0; i < l.items.size(); ++i)
        if (l.ticks.value(i))
            titles.append(l.items[i]);
    return titles;
}

void GridSetting::selectAllColumns(Kind kind)
{
    ColumnList &l = list(kind);
    l.items.clear();
    // Without a registered main grid the list ends up empty, with no ticks.
    if (RecordGrid *main = mainGrid(kind))
        for (int p = 0; p < main->gridColumnCount(); ++p)
            l.items.append(main->columnTitle(p));
    l.ticks = QVector<bool>(l.items.size(), true);
    fillWidget(kind);
    emit columnListChanged(kind);
}

void GridSetting::compileColumns()
{
    for (Kind kind : GridColumns::kLayoutKinds)
        selectAllColumns(kind);
}

void GridSetting::setColumnTicks(Kind kind, const QVector<bool> &ticks)
{
    ColumnList &l = list(kind);
    // Only existing ticks change: given 2 values for a list of 5, items 0 and 1 take them and 2 to
    // 4 keep theirs; extra values are ignored.
    for (int i = 0; i < l.ticks.size(); ++i)
        l.ticks[i] = ticks.value(i, l.ticks[i]);
    // The widget is refilled before the grids change; m_filling keeps the refill from being read
    // back as clicks.
    fillWidget(kind);
    applyTicks(kind);
    emit columnListChanged(kind);
}

void GridSetting::showColumnChoices(Kind kind)
{
    applyTicks(kind);
}

void GridSetting::selectAllAndShow(Kind kind)
{
    selectAllColumns(kind);
    applyTicks(kind);
}

void GridSetting::applyTicks(Kind kind)
{
    const ColumnList &l = list(kind);
    // Tick i shows or hides position i in each grid that exists; positions past the list's length
    // keep their state.
    for (RecordGrid *g : {mainGrid(kind), customGrid(kind)}) {
        if (!g)
            continue;
        for (int i = 0; i < l.ticks.size(); ++i)
            g->setColumnShownAt(i, l.ticks[i]);
    }
}

void GridSetting::attachCheckList(Kind kind, QListWidget *widget)
{
    list(kind).widget = widget;
    fillWidget(kind);
    // itemChanged also fires while fillWidget builds items, so m_filling gates the handler; a real
    // click reads every tick from the widget back into the list.
    connect(widget, &QListWidget::itemChanged, this, [this, kind] {
        if (m_filling)
            return;
        readWidget(kind);
        applyTicks(kind);
        emit columnListChanged(kind);
    });
}

void GridSetting::fillWidget(Kind kind)
{
    const ColumnList &l = list(kind);
    if (!l.widget)
        return;
    m_filling = true;
    l.widget->clear();
    for (int i = 0; i < l.items.size(); ++i) {
        auto *item = new QListWidgetItem(l.items[i], l.widget);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(l.ticks.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void GridSetting::readWidget(Kind kind)
{
    ColumnList &l = list(kind);
    if (!l.widget)
        return;
    // Stops at the shorter of the list and the widget, so neither is indexed past its end.
    for (int i = 0; i < l.ticks.size() && i < l.widget->count(); ++i)
        l.ticks[i] = l.widget->item(i)->checkState() == Qt::Checked;
}

// Column order and titles.

bool GridSetting::knowsField(Kind kind, const QString &field) const
{
    // A blank name counts as unknown, so an empty stored entry leaves its position open.
    if (field.trimmed().isEmpty())
        return false;
    RecordGrid *main = mainGrid(kind);
    const ClientDataset *d = main ? main->dataset() : nullptr;
    // Once the dataset is open with fields, its field list decides; the designs are the fallback.
    if (d && d->isActive() && d->fieldCount() > 0)
        return d->fieldIndex(field) >= 0;
    // Before the data are loaded only the design's fields are known.
    return GridColumns::mainGrid(kind).column(field) || GridColumns::customGrid(kind).column(field);
}

QString GridSetting::designTitle(Kind kind, const QString &field) const
{
    if (const GridColumnSpec *c = GridColumns::mainGrid(kind).column(field))
        return QString::fromLatin1(c->title);
    if (const GridColumnSpec *c = GridColumns::customGrid(kind).column(field))
        return QString::fromLatin1(c->title);
    // A field found in neither design is titled by its own name.
    return field;
}

void GridSetting::loadGridOrder(Kind kind)
{
    RecordGrid *main = mainGrid(kind);
    if (!main)
        return;
    const int count = main->gridColumnCount();
    const QString orderSection = GridColumns::orderSection(kind);
    const QString titleSection = GridColumns::titleSection(kind);

    // The stored entries that name a field of the dataset; other entries
    // (missing, empty, unknown field) leave their position open.
    QVector<QString> fields(count);
    QVector<QString> titles(count);
    QSet<QString> used;
    // A stored title is used as it is, and an empty one takes the design title; fields are
    // recorded upper-cased so matching against the grid's columns ignores case.
    for (int p = 0; p < count; ++p) {
        const QString field = readStringSetting(orderSection, key(p));
        if (!knowsField(kind, field))
            continue;
        const QString title = readStringSetting(titleSection, key(p));
        fields[p] = field;
        titles[p] = title.isEmpty() ? designTitle(kind, field) : title;
        used.insert(field.toUpper());
    }
    // Open positions take the grid's present columns that no entry placed,
    // in their order, so no column is lost or shown empty.
    QVector<int> unplaced;
    // Example: 4 columns A B C D with stored entries only at 0 = C and 2 = A; used is {C, A}, so
    // unplaced holds positions 1 and 3, position 1 gets B and position 3 gets D, giving C B A D.
    for (int p = 0; p < count; ++p)
        if (!used.contains(main->columnField(p).toUpper()))
            unplaced.append(p);
    // The main grid's columns as they stand before any setGridColumn call, read by position in the
    // filling loop.
    QVector<QString> presentFields(count);
    QVector<QString> presentTitles(count);
    for (int p = 0; p < count; ++p) {
        presentFields[p] = main->columnField(p);
        presentTitles[p] = main->columnTitle(p);
    }
    int next = 0;
    for (int p = 0; p < count; ++p) {
        if (!fields[p].isEmpty())
            continue;
        // When unplaced runs out, the position falls back to its own present column.
        const int from = next < unplaced.size() ? unplaced[next++] : p;
        fields[p] = presentFields[from];
        titles[p] = presentTitles[from];
    }

    for (RecordGrid *g : {main, customGrid(kind)}) {
        if (!g)
            continue;
        // Both grids get the same field and title at each position, up to the smaller column
        // count.
        for (int p = 0; p < count && p < g->gridColumnCount(); ++p)
            g->setGridColumn(p, fields[p], titles[p]);
    }
}

QVector<SettingsFile::Entry> GridSetting::gridOrderEntries(Kind kind) const
{
    QVector<SettingsFile::Entry> entries;
    RecordGrid *main = mainGrid(kind);
    if (!main)
        return entries;
    const QString orderSection = GridColumns::orderSection(kind);
    const QString titleSection = GridColumns::titleSection(kind);
    for (int p = 0; p < main->gridColumnCount(); ++p) {
        // Two entries per position, the field and the title, each in its own section.
        entries.append({orderSection, key(p), main->columnField(p)});
        entries.append({titleSection, key(p), main->columnTitle(p)});
    }
    return entries;
}

void GridSetting::saveGridOrder(Kind kind)
{
    settings().writeMany(gridOrderEntries(kind));
}

// Visibility.

void GridSetting::loadColumnVisibility(Kind kind)
{
    ColumnList &l = list(kind);
    const QString section = GridColumns::visibilitySection(kind);
    // Reads only as many ticks as the list already has, so the list must have been built first, as
    // restoreOrderAndVisibility does through compileColumns.
    for (int i = 0; i < l.ticks.size(); ++i)
        l.ticks[i] = readBoolSetting(section, key(i));
    fillWidget(kind);
    applyTicks(kind);
    emit columnListChanged(kind);
}

QVector<SettingsFile::Entry> GridSetting::columnVisibilityEntries(Kind kind) const
{
    QVector<SettingsFile::Entry> entries;
    const ColumnList &l = list(kind);
    const QString section = GridColumns::visibilitySection(kind);
    for (int i = 0; i < l.ticks.size(); ++i)
        entries.append({section, key(i), l.ticks[i] ? QStringLiteral("1") : QStringLiteral("0")});
    return entries;
}

void GridSetting::saveColumnVisibility(Kind kind)
{
    settings().writeMany(columnVisibilityEntries(kind));
}

// Widths.

void GridSetting::loadGridWidth(RecordGrid *grid, const QString &section)
{
    if (!grid)
        return;
    // Every position is set, falling back to kStoredWidthDefault for any the section lacks.
    for (int p = 0; p < grid->gridColumnCount(); ++p)
        grid->setColumnWidthAt(p, readExtentSetting(section, key(p), kStoredWidthDefault));
}

QVector<SettingsFile::Entry> GridSetting::gridWidthEntries(RecordGrid *grid, const QString &section) const
{
    QVector<SettingsFile::Entry> entries;
    if (!grid)
        return entries;
    for (int p = 0; p < grid->gridColumnCount(); ++p)
        entries.append({section, key(p), QString::number(grid->columnWidthAt(p))});
    return entries;
}

void GridSetting::saveGridWidth(RecordGrid *grid, const QString &section)
{
    settings().writeMany(gridWidthEntries(grid, section));
}

// Start-up and shut-down.

void GridSetting::restoreOrderAndVisibility()
{
    for (Kind kind : GridColumns::kLayoutKinds)
        loadGridOrder(kind);
    compileColumns();
    for (Kind kind : GridColumns::kLayoutKinds)
        loadColumnVisibility(kind);
}

void GridSetting::restoreWidths()
{
    // Grids are visited in widthLoadOrder; an unregistered grid or one whose spec has no width
    // section is skipped.
    for (const QString &name : GridColumns::widthLoadOrder()) {
        RecordGrid *g = grid(name);
        if (g && g->spec().widthSection)
            loadGridWidth(g, QString::fromLatin1(g->spec().widthSection));
    }
}

QVector<SettingsFile::Entry> GridSetting::layoutEntries() const
{
    QVector<SettingsFile::Entry> entries;
    // Visibility first, then order and titles, then widths, so one write holds the whole layout.
    for (Kind kind : GridColumns::kLayoutKinds)
        entries += columnVisibilityEntries(kind);
    for (Kind kind : GridColumns::kLayoutKinds)
        entries += gridOrderEntries(kind);
    for (const QString &name : GridColumns::widthSaveOrder()) {
        RecordGrid *g = grid(name);
        if (g && g->spec().widthSection)
            entries += gridWidthEntries(g, QString::fromLatin1(g->spec().widthSection));
    }
    return entries;
}

void GridSetting::saveLayout()
{
    settings().writeMany(layoutEntries());
}

} // namespace brevanta

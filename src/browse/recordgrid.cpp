/*
 * A read-only table view over one client dataset, shaped by a GridSpec. setUp builds a
 * GridColumnsModel, sets header behaviour and design widths, and connects the signals; from then
 * on the view's current index and the dataset's current row follow each other, with m_following
 * keeping either update from echoing back. Multi-select grids keep m_selected, a list of dataset
 * rows, and showSelection paints the selection model from it, or from the current row in other
 * grids, because the view's own selection mode is off. Column methods turn visual positions into
 * logical columns and keep widths in m_widths, so a hidden column regains its width. Key handlers
 * turn a "+" press and release, and a Delete release, into signals.
 */
#include "browse/recordgrid.h"

#include "browse/gridcolumns.h"
#include "browse/griddelegate.h"
#include "browse/gridmodel.h"
#include "core/errors.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "data/datasetmodel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace brevanta
{

namespace
{

// Width for columns whose design width is not positive; it is also the header's default section
// size.
constexpr int kDefaultWidth = 64;
constexpr int kRowHeight = 18;
constexpr int kMinimumWidth = 8;

// Throws for an unknown name, so the name constructor fails before any set-up runs.
const GridSpec &specNamed(const QString &name)
{
    const GridSpec *spec = GridColumns::find(name);
    if (!spec)
        throw AppError(QStringLiteral("There is no grid named \"%1\".").arg(name));
    return *spec;
}

// Custom-list grids read the kind's custom source; other grids read its main source.
DatasetModel *sourceOf(DataModule &dmod, const GridSpec &spec)
{
    return spec.custom() ? dmod.customSource(spec.kind) : dmod.source(spec.kind);
}

bool isAddKey(const QKeyEvent *event)
{
    // The plus key by its key code, on the main keyboard or the keypad, with
    // any modifiers. A key that types "=" is not it, whatever the layout
    // (Shift+0 types "=" on a German keyboard).
    return event->key() == Qt::Key_Plus;
}

// Whether a release is that of the key whose press typed "+". The key is
// known by its press: on a US keyboard "+" is Shift+=, and a user who lets
// go of Shift first releases "=". The same physical key (its native scan
// code) counts whatever it types at its release; an event without a scan
// code (made by a program) counts when it is "+" itself.
bool releasesAddKey(const QKeyEvent *release, quint32 pressedScanCode)
{
    // Scan codes are compared only when both are nonzero. For example, Shift+= gives Key_Plus with
    // the "=" key's scan code, and releasing "=" after Shift carries the same code, so it matches.
    if (pressedScanCode != 0 && release->nativeScanCode() != 0)
        return release->nativeScanCode() == pressedScanCode;
    return isAddKey(release);
}

} // namespace

RecordGrid::RecordGrid(const GridSpec &spec, DatasetModel *source, QWidget *parent) : QTableView(parent), m_spec(spec)
{
    setUp(source);
}

RecordGrid::RecordGrid(DataModule &dmod, const QString &name, QWidget *parent)
    : QTableView(parent), m_spec(specNamed(name))
{
    setUp(sourceOf(dmod, m_spec));
}

void RecordGrid::setUp(DatasetModel *source)
{
    setObjectName(m_spec.objectName());
    // The model is a child of the grid and is deleted with it.
    m_model = new GridColumnsModel(source, m_spec, this);
    setModel(m_model);

    // The grid keeps its own list of selected rows; the selection model only paints it.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own clicks and keys then never select anything; showSelection still sets the selection
    // through the selection model.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setSortingEnabled(false);
    if (m_spec.has(GridOption::Tints))
        setItemDelegate(new GridDelegate(this));

    QHeaderView *titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSortIndicatorShown(false);
    titles->setStretchLastSection(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultSectionSize(kDefaultWidth);
    titles->setMinimumSectionSize(kMinimumWidth);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setMouseTracking(true);

    // The row indicator.
    QHeaderView *indicator = verticalHeader();
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(kRowHeight);
    indicator->setMinimumWidth(12);
    indicator->setSectionsClickable(true);
    indicator->setHighlightSections(false);

    // The widths are set before sectionResized is connected, so applyDesignWidths stores them in
    // m_widths itself.
    applyDesignWidths();
    applySelectionColours();

    // Zero sizes are skipped: a hidden section reports 0, which would overwrite the width it
    // should get back.
    connect(titles, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (size > 0)
            m_widths.insert(logical, size);
    });
    connect(titles, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_spec.has(GridOption::TitleClicks) && logical >= 0 && logical < m_model->columnCount())
            emit titleClicked(m_model->column(logical).field);
    });
    // The filter sees the press before the header handles it and emits sectionPressed, so
    // rowPressed gets the Ctrl state of that same click.
    indicator->viewport()->installEventFilter(this);
    connect(indicator, &QHeaderView::sectionPressed, this, [this](int row) { rowPressed(row, m_indicatorModifiers); });
    // Rows another workstation changed keep their selection (by record);
    // any other refresh empties it.
    connect(dataset(), &ClientDataset::aboutToRefresh, this,
            [this] { m_keptIds = dataset()->isFollowing() ? selectedIds() : QList<int>(); });
    // Rebuilds the selection from the IDs kept before the refresh and drops records that are gone.
    // For example, IDs 12 and 40 at rows 3 and 7; after the refresh, 12 is at row 5 and 40 is
    // missing, so m_selected becomes {5}. std::exchange empties m_keptIds so a later reset cannot
    // reuse them. The signal fires only if the list changed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const QList<int> before = m_selected;
        m_selected.clear();
        if (dataset()->isFollowing()) {
            for (int id : std::exchange(m_keptIds, {}))
                if (const int row = dataset()->rowById(id); row >= 0)
                    m_selected.append(row);
        }
        if (before != m_selected)
            emit selectedRowsChanged();
    });
    connect(dataset(), &ClientDataset::currentRowChanged, this, &RecordGrid::followCursor);
    // Takes over the cursor the dataset already has.
    followCursor(dataset()->currentRow());
}

ClientDataset *RecordGrid::dataset() const
{
    return m_model->dataset();
}

void RecordGrid::applyDesignWidths()
{
    for (int c = 0; c < m_spec.columnCount; ++c) {
        // For example, a design width of 0 becomes 64.
        const int width = m_spec.columns[c].width > 0 ? m_spec.columns[c].width : kDefaultWidth;
        horizontalHeader()->resizeSection(c, width);
        m_widths.insert(c, width);
    }
}

void RecordGrid::applySelectionColours()
{
    // Selection kept: the selected rows look the same without the focus.
    // Otherwise they are painted like the other rows while the focus is elsewhere.
    QPalette p = palette();
    if (m_spec.has(GridOption::SelectionKept)) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    }
    setPalette(p);
}

// Columns by position.

int RecordGrid::gridColumnCount() const
{
    return m_model->columnCount();
}

// Positions are visual (after any drag). Out of range gives -1, which every column method treats
// as nothing to read or change.
int RecordGrid::logicalColumnAt(int position) const
{
    if (position < 0 || position >= gridColumnCount())
        return -1;
    return horizontalHeader()->logicalIndex(position);
}

QString RecordGrid::columnField(int position) const
{
    const int c = logicalColumnAt(position);
    return c < 0 ? QString() : m_model->column(c).field;
}

QString RecordGrid::columnTitle(int position) const
{
    const int c = logicalColumnAt(position);
    return c < 0 ? QString() : m_model->column(c).title;
}

void RecordGrid::setGridColumn(int position, const QString &field, const QString &title)
{
    const int c = logicalColumnAt(position);
    if (c >= 0)
        m_model->setColumn(c, field, title);
}

int RecordGrid::columnWidthAt(int position) const
{
    const int c = logicalColumnAt(position);
    if (c < 0)
        return 0;
    // A hidden section's size reads as 0, so the remembered width is reported instead, or the
    // default if none is stored.
    if (horizontalHeader()->isSectionHidden(c))
        return m_widths.value(c, horizontalHeader()->defaultSectionSize());
    return horizontalHeader()->sectionSize(c);
}

void RecordGrid::setColumnWidthAt(int position, int width)
{
    const int c = logicalColumnAt(position);
    if (c < 0)
        return;
    QHeaderView *titles = horizontalHeader();
    // Clamped to the header's range, so a width below 8 becomes 8.
    width = qBound(titles->minimumSectionSize(), width, titles->maximumSectionSize());
    m_widths.insert(c, width);
    // A hidden column takes the width when it is shown again.
    titles->resizeSection(c, width);
}

bool RecordGrid::isColumnShownAt(int position) const
{
    const int c = logicalColumnAt(position);
    return c >= 0 && !horizontalHeader()->isSectionHidden(c);
}

void RecordGrid::setColumnShownAt(int position, bool shown)
{
    const int c = logicalColumnAt(position);
    // Nothing happens if the column is already in the requested state, so the stored width of a
    // hidden column is not overwritten.
    if (c < 0 || horizontalHeader()->isSectionHidden(c) == !shown)
        return;
    // The width is saved before hiding, because afterwards the section's size reads 0.
    if (!shown)
        m_widths.insert(c, horizontalHeader()->sectionSize(c));
    horizontalHeader()->setSectionHidden(c, !shown);
    if (shown)
        horizontalHeader()->resizeSection(c, m_widths.value(c, horizontalHeader()->defaultSectionSize()));
}

// The column used for the current index when rows are moved by code; 0 when every column is
// hidden.
int RecordGrid::firstShownColumn() const
{
    for (int p = 0; p < gridColumnCount(); ++p)
        if (isColumnShownAt(p))
            return logicalColumnAt(p);
    return 0;
}

// Current row and selection.

void RecordGrid::followCursor(int row)
{
    // setCurrentIndex below calls currentChanged; the flag keeps it from writing the same row back
    // to the dataset.
    if (m_following)
        return;
    m_following = true;
    if (row < 0 || row >= m_model->rowCount()) {
        // NoUpdate moves or clears the current index without touching the selection; showSelection
        // repaints it at the end.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else if (currentIndex().row() != row) {
        const QModelIndex index = m_model->index(row, firstShownColumn());
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    m_following = false;
    showSelection();
}

void RecordGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // A move made in the view sets the dataset's cursor. The flag makes followCursor ignore the
    // currentRowChanged this causes.
    if (!m_following && current.isValid()) {
        m_following = true;
        dataset()->setCurrentRow(current.row());
        m_following = false;
    }
    // In grids without multi-select, the selection is the current row, so it is repainted on every
    // move.
    if (!isMultiSelect())
        showSelection();
}

void RecordGrid::showSelection()
{
    QItemSelection selection;
    const int last = m_model->columnCount() - 1;
    if (isMultiSelect()) {
        for (int row : m_selected)
            selection.select(m_model->index(row, 0), m_model->index(row, last));
    } else if (currentIndex().isValid()) {
        const int row = currentIndex().row();
        selection.select(m_model->index(row, 0), m_model->index(row, last));
    }
    // ClearAndSelect replaces whatever the selection model held with whole rows, column 0 to the
    // last.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool RecordGrid::isMultiSelect() const
{
    return m_spec.has(GridOption::MultiSelect);
}

QList<int> RecordGrid::selectedIds() const
{
    QList<int> ids;
    const int id = dataset()->fieldIndex(QStringLiteral("ID"));
    // Without an ID field, the result is empty even when rows are selected.
    if (id < 0)
        return ids;
    for (int row : m_selected)
        ids.append(dataset()->intValue(row, id));
    return ids;
}

void RecordGrid::gotoSelected(int n)
{
    // An n outside the list is ignored.
    if (n >= 0 && n < m_selected.size())
        dataset()->setCurrentRow(m_selected[n]);
}

void RecordGrid::clearSelectedRows()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    showSelection();
    emit selectedRowsChanged();
}

void RecordGrid::rowPressed(int row, Qt::KeyboardModifiers modifiers)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (isMultiSelect()) {
        // Ctrl toggles the row: removeOne fails for an absent row, which is then appended, so the
        // list keeps the order of selection. For example, with {2,5}, Ctrl on 5 gives {2}, Ctrl on
        // 9 gives {2,9}, and a plain click on 4 gives {4}.
        if (modifiers & Qt::ControlModifier) {
            if (!m_selected.removeOne(row))
                m_selected.append(row);
        } else {
            m_selected = {row};
        }
    }
    if (currentIndex().row() != row)
        setCurrentIndex(m_model->index(row, firstShownColumn()));
    showSelection();
    // Emitted on every press in a multi-select grid, even if the list did not change.
    if (isMultiSelect())
        emit selectedRowsChanged();
}

void RecordGrid::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    rowPressed(row, modifiers);
}

// Mouse and keys.

void RecordGrid::mousePressEvent(QMouseEvent *event)
{
    // Other buttons take the focus but skip the base handler, so the current row stays; the menu
    // comes from contextMenuEvent.
    if (event->button() != Qt::LeftButton) {
        // Other buttons neither move the current row nor change the selection.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // The row is found before the base handler runs, from the press position.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (index.isValid())
        rowPressed(index.row(), event->modifiers());
}

bool RecordGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the row indicator acts as a click on its row, Ctrl included.
    if (watched == verticalHeader()->viewport() && event->type() == QEvent::MouseButtonPress)
        m_indicatorModifiers = static_cast<QMouseEvent *>(event)->modifiers();
    // The filter only records the modifiers; the event goes on as usual.
    return QTableView::eventFilter(watched, event);
}

void RecordGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling, and only for grids with the DoubleClick option.
    if (m_spec.has(GridOption::DoubleClick))
        emit doubleClickedAt(event->globalPosition().toPoint());
}

void RecordGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // m_popup is a QPointer, so a deleted menu leaves it null and the default handling runs.
    if (m_popup) {
        m_popup->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

void RecordGrid::keyPressEvent(QKeyEvent *event)
{
    // Only AddAndDelete grids react to "+". Auto-repeats are ignored, and the press is consumed
    // while the signal waits for the release.
    if (!event->isAutoRepeat() && m_spec.keys == GridKeys::AddAndDelete && isAddKey(event)) {
        m_addPressed = true;
        m_addScanCode = event->nativeScanCode();
        event->accept();
        return;
    }
    const int before = currentIndex().row();
    // The row is compared before and after the base handler to see whether the keyboard moved the
    // current row.
    QTableView::keyPressEvent(event);
    // Moving with the keyboard leaves no row selected.
    if (isMultiSelect() && currentIndex().row() != before)
        clearSelectedRows();
}

void RecordGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat()) {
        // A release counts only after a press recorded in this grid. Clearing the flag makes one
        // press give one signal.
        if (m_addPressed && releasesAddKey(event, m_addScanCode)) {
            m_addPressed = false;
            emit addKeyReleased();
            event->accept();
            return;
        }
        // Delete needs no recorded press; its release signals on any grid whose keys are not None.
        if (m_spec.keys != GridKeys::None && event->key() == Qt::Key_Delete) {
            emit deleteKeyReleased();
            event->accept();
            return;
        }
    }
    QTableView::keyReleaseEvent(event);
}

void RecordGrid::focusOutEvent(QFocusEvent *event)
{
    // A press whose release comes after the focus went elsewhere and back
    // was not a press in this grid.
    m_addPressed = false;
    QTableView::focusOutEvent(event);
}

// The empty override turns off the view's jump-to-row on typing.
void RecordGrid::keyboardSearch(const QString &)
{
    // Typing does not jump to rows: "+" and other keys have their own meaning here.
}

} // namespace brevanta

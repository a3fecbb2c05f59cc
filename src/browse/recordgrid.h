#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <QMenu>

namespace brevanta
{

class ClientDataset;
class DatasetModel;
class GridColumnsModel;
class DataModule;
struct GridSpec;

// A read-only grid over one client dataset, made for one grid of the main
// window (objectName = the grid's name) and showing that grid's columns.
//
// Columns are addressed by position (the order the user sees, after any
// drag), each with its field, title, width and visibility.
//
// Rows: whole-row selection and no editing. The grid's current row and its
// dataset's cursor move together both ways. A multi-select grid keeps a list
// of selected rows: a plain click makes the clicked row the only one, a
// Ctrl+click adds or removes it, moving the current row with the keyboard
// empties it, and so does every refresh of the dataset but one that takes in
// another workstation's change (the same records stay selected). Other grids
// show the current row as selected.
class RecordGrid : public QTableView
{
    Q_OBJECT
public:
    RecordGrid(const GridSpec &spec, DatasetModel *source, QWidget *parent = nullptr);
    // The grid of that name over its data source in dmod; throws AppError for an unknown name.
    RecordGrid(DataModule &dmod, const QString &name, QWidget *parent = nullptr);

    const GridSpec &spec() const { return m_spec; }
    ClientDataset *dataset() const;
    GridColumnsModel *columnsModel() const { return m_model; }

    // Columns by position.
    int gridColumnCount() const;
    QString columnField(int position) const;
    QString columnTitle(int position) const;
    // The column at position shows another field under another title; its width and visibility stay.
    void setGridColumn(int position, const QString &field, const QString &title);
    // Width in pixels, also of a hidden column (the width it gets back when shown).
    int columnWidthAt(int position) const;
    void setColumnWidthAt(int position, int width);
    bool isColumnShownAt(int position) const;
    void setColumnShownAt(int position, bool shown);
    // The logical column (model column) at a position.
    int logicalColumnAt(int position) const;

    // Selected rows (multi-select grids; the others report none).
    bool isMultiSelect() const;
    int selectedCount() const { return static_cast<int>(m_selected.size()); }
    // Dataset rows in the order they were selected.
    QList<int> selectedRows() const { return m_selected; }
    // Their record keys (ID), in the same order.
    QList<int> selectedIds() const;
    // Makes the n-th selected row (from 0) the dataset's current row.
    void gotoSelected(int n);
    void clearSelectedRows();
    // As a click (with or without Ctrl) on a row would: for commands and tests.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The menu a right-click opens at the mouse (nullptr: none).
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    QMenu *popupMenu() const { return m_popup; }

    void keyboardSearch(const QString &search) override;

signals:
    // A column title was clicked (not dragged); field is the column's field.
    void titleClicked(const QString &field);
    // The key that typed "+" (main keyboard or keypad) released after its
    // press in this grid, whatever the modifiers at the release (grids that
    // add to the custom list).
    void addKeyReleased();
    // Delete released (grids that delete or remove rows).
    void deleteKeyReleased();
    // A double-click in the grid, at that screen position (grids with a pop-up menu).
    void doubleClickedAt(const QPoint &globalPos);
    // The list of selected rows changed.
    void selectedRowsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp(DatasetModel *source);
    void applyDesignWidths();
    void applySelectionColours();
    void followCursor(int row);
    void showSelection();
    void rowPressed(int row, Qt::KeyboardModifiers modifiers);
    int firstShownColumn() const;

    const GridSpec &m_spec;
    GridColumnsModel *m_model = nullptr;
    QList<int> m_selected;
    QList<int> m_keptIds; // the selected records while the rows are followed
    // Widths by logical column, kept also while a column is hidden.
    QHash<int, int> m_widths;
    QPointer<QMenu> m_popup;
    bool m_following = false;
    Qt::KeyboardModifiers m_indicatorModifiers;
    // The "+" press waiting for its release, and the scan code of its key.
    bool m_addPressed = false;
    quint32 m_addScanCode = 0;
};

} // namespace brevanta

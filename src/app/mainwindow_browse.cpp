// The main window's grids: their handlers (title clicks, keys, double-click)
// and the column layout of the show/hide page, restored at start-up and
// saved on exit.

#include "app/mainwindow.h"
#include "app/mainwindow_tables.h"
#include "browse/gridcolumns.h"
#include "browse/sortstatements.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace brevanta
{

namespace
{

// The button a grid's "+" or Delete key clicks: the record page's
// "(+) Custom list" and "Delete", the custom page's "Remove".
QString keyButton(const GridSpec &spec, bool addKey)
{
    if (spec.custom()) {
        for (const shell::CustomPageSpec &page : shell::kCustomPages)
            if (page.kind == spec.kind && !addKey)
                return QLatin1String(page.removeButton);
        return QString();
    }
    for (const shell::RecordPageSpec &page : shell::kRecordPages)
        if (page.kind == spec.kind)
            return QLatin1String(addKey ? page.addCustom : page.remove);
    return QString();
}

} // namespace

RecordGrid *MainWindow::makeRecordGrid(const char *name, QWidget *parent)
{
    auto *grid = new RecordGrid(m_dmod, QLatin1String(name), parent);
    m_layout.addGrid(grid);
    connect(grid, &RecordGrid::titleClicked, this, [this, grid](const QString &field) { sortByColumn(grid, field); });
    connect(grid, &RecordGrid::doubleClickedAt, this, [this, grid](const QPoint &at) { showGridPopup(grid, at); });
    const auto clickOnKey = [this](const QString &button) {
        return [this, button] {
            if (auto *b = findChild<QPushButton *>(button))
                b->click();
        };
    };
    connect(grid, &RecordGrid::addKeyReleased, this, clickOnKey(keyButton(grid->spec(), true)));
    connect(grid, &RecordGrid::deleteKeyReleased, this, clickOnKey(keyButton(grid->spec(), false)));
    return grid;
}

void MainWindow::sortByColumn(RecordGrid *grid, const QString &field)
{
    const SearchState state{m_searchEdit->text(), m_searchColumnCB->currentIndex(), m_searchColumnCB->currentText(),
                            speciesKey()};
    try {
        if (grid->spec().custom())
            SearchStatements::customTitleClickSort(m_dmod, grid->spec().kind, field, state);
        else
            SearchStatements::titleClickSort(m_dmod, grid->spec().kind, field, state);
    } catch (const AppError &e) {
        if (reportDatabaseError(m_dmod, e, QStringLiteral("Sorting the list")))
            sortByColumn(grid, field);
    }
}

void MainWindow::showGridPopup(RecordGrid *grid, const QPoint &globalPos)
{
    if (QMenu *menu = grid->popupMenu())
        menu->popup(globalPos);
}

// Column layout.

void MainWindow::selectAllColumns(Kind kind)
{
    m_layout.selectAllAndShow(kind);
}

void MainWindow::restoreColumnOrderAndVisibility()
{
    m_layout.restoreOrderAndVisibility();
}

void MainWindow::restoreColumnWidths()
{
    m_layout.restoreWidths();
    // From here on the layout on screen is the stored one, so it is saved on exit.
    m_layoutRestored = true;
}

} // namespace brevanta

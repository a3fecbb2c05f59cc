/*
 * Provides the shared services that each page of the main window calls into. It registers grids by
 * name with the column layout, sorts a grid when its title is clicked, and opens a grid's pop-up
 * menu on a double-click. The report commands and label commands are each made once, on first use,
 * and then reused. The report commands reach the grids only through hooks that look a grid up by
 * name, so an unregistered name yields an empty selection instead of a failure. The label commands
 * take the report commands, so labels() makes reports() exist first.
 */
#include "app/pagehost.h"

#include "app/splashscreen.h"
#include "browse/gridcolumns.h"
#include "browse/recordgrid.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "labels/labelcommands.h"
#include "labels/labellayout.h"
#include "reports/reportcommands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace brevanta
{

// Members start in their header order, so m_context, built from this host and the window, is ready
// before m_workflow takes it.
PageHost::PageHost(DataModule &dmod, QWidget &window, QMenu &customPopup, std::function<SearchState()> searchState)
    : m_dmod(dmod), m_window(window), m_searchState(std::move(searchState)), m_context(*this, window),
      m_workflow(dmod, m_context), m_customLists(dmod, customPopup)
{
}

PageHost::~PageHost() = default;

ReportCommands &PageHost::reports()
{
    // Built once; every later call returns the same object.
    if (!m_reports) {
        ReportCommands::Hooks hooks;
        hooks.selectedIds = [this](const QString &name) {
            RecordGrid *g = grid(name);
            return g ? g->selectedIds() : QList<int>();
        };
        hooks.suspendGrid = [this](const QString &name, bool suspended) {
            if (RecordGrid *g = grid(name))
                g->setUpdatesEnabled(!suspended);
        };
        // One shared holder lets the busy and progress hooks see the same splash screen:
        // busy(true) replaces it with a new one and shows it, busy(false) destroys it, and
        // progress does nothing while none exists.
        auto splash = std::make_shared<std::unique_ptr<SplashScreen>>();
        hooks.busy = [this, splash](bool busy) {
            if (busy) {
                *splash = std::make_unique<SplashScreen>(&m_window);
                (*splash)->showNow();
            } else {
                splash->reset();
            }
        };
        hooks.progress = [splash](int done, int total) {
            // Updates only every 25th page and the last one. For example, with 60 pages it updates
            // at 0, 25, 50 and 60, which keeps repaints rare during long runs.
            if (*splash && (done % 25 == 0 || done == total)) {
                (*splash)->statusLabel()->setText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
                (*splash)->repaint();
            }
        };
        m_reports = std::make_unique<ReportCommands>(m_dmod, std::move(hooks), &m_window);
    }
    return *m_reports;
}

RecordGrid *PageHost::makeGrid(const char *name, QWidget *parent)
{
    // The parent widget owns the grid and the hash holds only a pointer. A second grid with the
    // same name replaces the first in the hash.
    auto *grid = new RecordGrid(m_dmod, QLatin1String(name), parent);
    m_grids.insert(QLatin1String(name), grid);
    m_layout.addGrid(grid);
    // The grid is the context object, so both connections end when the grid is destroyed.
    QObject::connect(grid, &RecordGrid::titleClicked, grid,
                     [this, grid](const QString &field) { sortByColumn(grid, field); });
    QObject::connect(grid, &RecordGrid::doubleClickedAt, grid, [grid](const QPoint &at) {
        if (QMenu *menu = grid->popupMenu())
            menu->popup(at);
    });
    return grid;
}

RecordGrid *PageHost::mainGrid(Kind kind) const
{
    // Returns the first match in the hash's iteration order, which follows no name order.
    for (RecordGrid *grid : m_grids)
        if (grid->spec().kind == kind && !grid->spec().custom())
            return grid;
    return nullptr;
}

void PageHost::sortByColumn(RecordGrid *grid, const QString &field)
{
    try {
        if (grid->spec().custom())
            SearchStatements::customTitleClickSort(m_dmod, grid->spec().kind, field, searchState());
        else
            SearchStatements::titleClickSort(m_dmod, grid->spec().kind, field, searchState());
    } catch (const AppError &e) {
        // When reportDatabaseError returns true, the same sort starts again. When it returns
        // false, the attempt ends.
        if (reportDatabaseError(m_dmod, e, QStringLiteral("Sorting the list")))
            sortByColumn(grid, field);
    }
}

LabelCommands &PageHost::labels()
{
    // Kept as a raw pointer that PageHost never deletes; the window is passed as its last
    // argument.
    if (!m_labels)
        m_labels = new LabelCommands(
            m_dmod, reports(),
            [this](const QString &name) {
                RecordGrid *g = grid(name);
                return g ? g->selectedIds() : QList<int>();
            },
            &m_window);
    return *m_labels;
}

void PageHost::addLabelsButton(QHBoxLayout &row, QPushButton &print, Kind kind, bool custom)
{
    // Kinds without labels get no button.
    if (!labelKind(kind))
        return;
    labels(); // a child of the window from the first page on
    QString name = print.objectName();
    // The new name follows the Print button's, so StrainPrintButton becomes StrainLabelsButton.
    name.replace(QLatin1String("PrintButton"), QLatin1String("LabelsButton"));
    auto *button = new QPushButton(QStringLiteral("Labels.."), print.parentWidget());
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QStringLiteral("Print labels with codes for the selected records"));
    // Placed directly after Print in the same row.
    row.insertWidget(row.indexOf(&print) + 1, button);
    // labels() runs again at click time and returns the object made above.
    QObject::connect(button, &QPushButton::clicked, &m_window,
                     [this, kind, custom] { labels().openLabels(kind, custom); });
}

} // namespace brevanta

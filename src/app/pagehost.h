#pragma once

#include "app/windowcontext.h"
#include "browse/customlists.h"
#include "browse/gridsetting.h"
#include "browse/sortstatements.h"
#include "records/recordworkflow.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace brevanta
{

class DataModule;
class LabelCommands;
class RecordGrid;
class ReportCommands;

// What the pages of the main window share, and the one thing a page knows of
// the window above it: the data module, the column layout, the grids by
// name, the record workflow with its context, the custom lists, the report
// commands and the search state a title click sorts with. A page calls down
// into these; it never reaches into another page.
class PageHost
{
public:
    // customPopup: the menu of custom lists that CustomLists keeps;
    // searchState: the search bar's text, column and species filter.
    PageHost(DataModule &dmod, QWidget &window, QMenu &customPopup, std::function<SearchState()> searchState);
    ~PageHost();
    PageHost(const PageHost &) = delete;
    PageHost &operator=(const PageHost &) = delete;

    DataModule &dmod() const { return m_dmod; }
    GridSetting &columnLayout() { return m_layout; }
    RecordWorkflow &records() { return m_workflow; }
    CustomLists &customLists() { return m_customLists; }
    WindowContext &recordContext() { return m_context; }
    // Made on first use: the print menus, their runs and the busy window.
    ReportCommands &reports();
    // Made on first use: "Labels.." of the record pages and custom lists.
    LabelCommands &labels();
    // "Labels.." after a page's Print button in its command row (named after
    // it: StrainLabelsButton, CustomStrainLabelsButton, ...), for the kinds
    // that have labels.
    void addLabelsButton(QHBoxLayout &row, QPushButton &print, Kind kind, bool custom);
    SearchState searchState() const { return m_searchState(); }

    // A grid of the grid table, registered under its name and with the
    // column layout: its title click sorts its rows, its double-click opens
    // its pop-up menu. The page that asks owns it and wires its keys.
    RecordGrid *makeGrid(const char *name, QWidget *parent);
    // A registered grid by its name, or nullptr.
    RecordGrid *grid(const QString &name) const { return m_grids.value(name); }
    // The grid that shows a kind's own rows (not its custom list), or nullptr.
    RecordGrid *mainGrid(Kind kind) const;

private:
    void sortByColumn(RecordGrid *grid, const QString &field);

    DataModule &m_dmod;
    QWidget &m_window;
    std::function<SearchState()> m_searchState;
    GridSetting m_layout;
    QHash<QString, RecordGrid *> m_grids;
    WindowContext m_context;
    RecordWorkflow m_workflow;
    CustomLists m_customLists;
    std::unique_ptr<ReportCommands> m_reports;
    LabelCommands *m_labels = nullptr;
};

} // namespace brevanta

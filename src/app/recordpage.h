#pragma once

#include "app/mainwindow_tables.h"
#include "app/pagecommands.h"

#include <QWidget>

class QPushButton;

namespace brevanta
{

class PageHost;
class RecordGrid;

// The page of one of the five main kinds, one instance per row of
// kRecordPages: its grid, the buttons "Add new", "Edit", "Duplicate",
// "Print", "Delete", "(+) Custom list", the grid's pop-up menu, its "+" and
// Delete keys (which click this page's "(+) Custom list" and "Delete") and
// the import's undo bar. The strain page shows the species filter above its grid.
class RecordPage : public QWidget
{
    Q_OBJECT
public:
    // header: a row above the grid (the species filter), or nullptr;
    // undoBar: the kind's "Undo this import" bar.
    RecordPage(const shell::RecordPageSpec &spec, PageHost &host, QWidget *header, QWidget *undoBar,
               QWidget *parent = nullptr);

    Kind kind() const { return m_commands.kind(); }
    RecordGrid *grid() const { return m_grid; }
    KindCommands &commands() { return m_commands; }

private:
    KindCommands m_commands;
    RecordGrid *m_grid = nullptr;
    QPushButton *m_addCustom = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace brevanta

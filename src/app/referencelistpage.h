#pragma once

#include "app/mainwindow_tables.h"
#include "app/pagecommands.h"

#include <QWidget>

namespace brevanta
{

class PageHost;
class RecordGrid;

// A reference list on the Settings page, one instance per row of
// kReferencePages (storage locations, antibiotics, species): its grid with
// its pop-up menu (species), "Add new", "Edit", "Delete" and, for species, "Print".
class ReferenceListPage : public QWidget
{
    Q_OBJECT
public:
    ReferenceListPage(const shell::ReferencePageSpec &spec, PageHost &host, QWidget *parent = nullptr);

    Kind kind() const { return m_commands.kind(); }
    RecordGrid *grid() const { return m_grid; }
    KindCommands &commands() { return m_commands; }

private:
    KindCommands m_commands;
    RecordGrid *m_grid = nullptr;
};

} // namespace brevanta

#pragma once

#include "app/mainwindow_tables.h"

#include <QWidget>

class QPushButton;

namespace brevanta
{

class PageHost;
class RecordGrid;

// The custom list of one main kind, one instance per row of kCustomPages:
// its grid (a right click opens the kind's custom print menu), "Remove",
// "Print", "Clear list", and the Delete key, which clicks "Remove".
class CustomListPage : public QWidget
{
    Q_OBJECT
public:
    CustomListPage(const shell::CustomPageSpec &spec, PageHost &host, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    RecordGrid *grid() const { return m_grid; }

    // "Remove": the current row leaves the list.
    void removeCurrent();
    // "Print": the kind's custom print menu at the mouse pointer.
    void print();
    // "Clear list": every record leaves the list.
    void clear();

private:
    PageHost &m_host;
    Kind m_kind;
    RecordGrid *m_grid = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace brevanta

#pragma once

#include <QObject>

class QMenu;

namespace brevanta
{

class MainWindow;

// The main menu and the menu of custom lists, built from their tables
// (mainwindow_tables.h). Each item calls one command of the window, its
// record workflow or its help commands. A new menu item is a row of a table
// or one addItem line here.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainMenus(MainWindow &window);

    // The "Custom list" button's menu: an item per custom list (CustomPopup).
    QMenu *customPopup() const { return m_customPopup; }
    // Builds the main menu; after the pages exist.
    void buildMainMenu();

private:
    MainWindow &m_window;
    QMenu *m_customPopup = nullptr;
};

} // namespace brevanta

#pragma once

#include "data/datamodule.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;

namespace brevanta
{

// The custom lists as the main window offers them: adding records, removing
// the current row of a custom grid, clearing a list, and the custom-list
// menu whose items carry the lists' counts and show only non-empty lists.
// Every command shows its own errors (in the error box) and returns.
class CustomLists
{
public:
    CustomLists(DataModule &dmod, QMenu &menu);

    // "(+) Custom list": puts the records of ids on the kind's list, each once
    // in the given order, sets the menu caption and says how many went (one
    // or several). No ids: nothing happens and nothing is said.
    void add(Kind kind, const QList<int> &ids);
    // One record's flag (1 on the list, 0 off); the list is re-read and the
    // menu caption set ("Strains (3)", "Strains" for an empty list).
    void setFlag(Kind kind, int value, int id);
    // "Remove": the custom list's current row leaves the list; nothing on an empty list.
    void removeCurrent(Kind kind);
    // "Clear list": every record of the kind leaves the list, no question asked.
    void clear(Kind kind);

    // The count refresh: captions with the counts of the non-empty lists
    // ("Antibodies ( 4)"); only the items of non-empty lists stay visible.
    void customRecordCount();
    // The kinds whose menu item is visible, in the menu's order.
    QList<Kind> visibleKinds() const;
    // The menu item of a kind's list.
    QAction *menuItem(Kind kind) const;

private:
    void command(const std::function<void()> &body);
    // Runs the flag statements and sets the caption after the list's re-read,
    // also when a statement failed.
    void writeFlags(Kind kind, const QList<int> &ids, int value);

    DataModule &m_dmod;
    QMenu &m_menu;
};

} // namespace brevanta

#pragma once

#include "browse/sortstatements.h"
#include "core/kind.h"

#include <QObject>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace brevanta
{

class KeyedComboBox;
class PageHost;

// The search bar: the search box, the search kind (SearchCombobox) and
// column (SearchColumnCB) choices, the species filter shown on the strain
// page, and the hidden statement box with "Go". It runs the searches; the
// window places its widgets and answers kindChosen by moving to that page.
class SearchBar : public QObject
{
    Q_OBJECT
public:
    // panel: the top panel holding the search row and the statement box;
    // currentCustomKind: the kind of the custom list on screen, if one is.
    SearchBar(PageHost &host, QWidget *panel, std::function<std::optional<Kind>()> currentCustomKind);

    // The row of the search box, the two choices and the hint.
    QHBoxLayout *searchRow() const { return m_searchRow; }
    // The statement box and "Go" (hidden until the about box reveals them).
    QPlainTextEdit *statementBox() const { return m_sqlmemo; }
    QPushButton *goButton() const { return m_goSqlButton; }
    // The search box (SearchEdit), where a scanner's code may arrive too.
    QLineEdit *searchEdit() const { return m_searchEdit; }
    // "Species:" and SpeciesCB, for the strain page.
    QWidget *speciesFilter() const { return m_speciesRow; }

    // Enter in the search box: the search of the search kind and column.
    void search();
    // "Search while typing" (Settings page; settings key [Search] WhileTyping,
    // off unless set): each change of the search text searches after a short
    // pause, a newer change putting off the older one, and the current
    // record stays current when it is among the results.
    static bool searchesWhileTyping();
    static void setSearchesWhileTyping(bool on);
    // The hint beside the search choices: "Press Enter to search." or, when
    // searching while typing, that the search follows the typing.
    void showSearchHint(bool whileTyping);
    // The pause after a keystroke before the search runs.
    static constexpr int kTypingPauseMs = 150;
    // The search kind: the item of SearchCombobox (0 strains .. 4 inventories, 5 custom list).
    int searchKind() const;
    void setSearchKind(int item);
    // The search columns of a section: "All columns" and the ticked titles of
    // its kind (0 strains, 1 oligos, 2 plasmids, 3 antibodies, 4 custom lists, 5 inventories).
    void fillSearchColumns(int section);
    SearchState state() const;

    // The species filter's key: 0 all species, -1 when nothing is selected.
    int speciesKey() const;
    void setSpeciesKey(int key);
    // The species filter's items from the species table.
    void fillSpeciesFilter();
    // The strain rows of the species chosen (unless the custom lists are searched).
    void applySpeciesFilter();
    // Reveals the statement box and "Go" until the program ends.
    void showStatementBox();

signals:
    // An item of SearchCombobox was chosen.
    void kindChosen();

private:
    void searchTextChanged();
    QLabel *m_hint = nullptr;
    // The search once typing paused, on the record shown before when it is found.
    void searchTyped();
    void clearSearchHint();
    void filterBySpecies();
    // "Go" beside the statement box (administrators only).
    void runFreeSql();

    PageHost &m_host;
    std::function<std::optional<Kind>()> m_currentCustomKind;
    QLineEdit *m_searchEdit = nullptr;
    QComboBox *m_searchCombobox = nullptr;
    QComboBox *m_searchColumnCB = nullptr;
    QHBoxLayout *m_searchRow = nullptr;
    QPlainTextEdit *m_sqlmemo = nullptr;
    QPushButton *m_goSqlButton = nullptr;
    QWidget *m_speciesRow = nullptr;
    KeyedComboBox *m_speciesCB = nullptr;
    QTimer *m_typingPause = nullptr;
};

} // namespace brevanta

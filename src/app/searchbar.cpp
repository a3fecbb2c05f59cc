/*
 * Builds the search controls and runs the searches. The search box, the kind and column choices,
 * and the hint form one row; a hidden statement box and Go button run free SQL; the species filter
 * row is handed to the strain page. A search starts on Enter, on emptying the box, or after a
 * pause in typing when that setting is on. It takes its kind and column from the two combo boxes,
 * and custom-list searches use the kind that the callback returns. On a database error, the error
 * is reported and, when reportDatabaseError returns true, the same action runs again.
 */
#include "app/searchbar.h"

#include "app/freesql.h"
#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/attachmentsearch.h"
#include "browse/browsekinds.h"
#include "browse/oligosequencesearch.h"
#include "browse/searchstatements.h"
#include "components/databasetrouble.h"
#include "components/enterrelease.h"
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/connection.h"
#include "data/statementquery.h"
#include "users/session.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace brevanta
{

namespace
{

// A click reaches the search box's click handler.
class SearchEditClickWatcher : public QObject
{
public:
    SearchEditClickWatcher(QObject *parent, std::function<void()> clicked)
        : QObject(parent), m_clicked(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the button release triggers the handler, and the base filter's result lets the
        // event through.
        if (event->type() == QEvent::MouseButtonRelease)
            m_clicked();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

// The kind whose ticked columns a section of the column choice offers
// (section 4, the custom lists, offers none).
std::optional<Kind> kindOfColumnSection(int section)
{
    // Section 4 (the custom lists) and any other unknown index fall to default.
    switch (section) {
    case 0:
        return Kind::Strain;
    case 1:
        return Kind::Oligo;
    case 2:
        return Kind::Plasmid;
    case 3:
        return Kind::Antibody;
    case 5:
        return Kind::Inventory;
    default:
        return std::nullopt;
    }
}

} // namespace

SearchBar::SearchBar(PageHost &host, QWidget *panel, std::function<std::optional<Kind>()> currentCustomKind)
    : QObject(panel), m_host(host), m_currentCustomKind(std::move(currentCustomKind))
{
    // The design's widths, wider in proportion for a larger font.
    const double k = std::max(1.0, panel->fontMetrics().height() / 16.0);
    // k never goes below 1. A font 20 px high gives k = 1.25, so a width of 209 becomes 261.
    const auto wide = [k](int w) { return int(w * k); };
    m_searchEdit = new QLineEdit(panel);
    m_searchEdit->setObjectName(QStringLiteral("SearchEdit"));
    m_searchEdit->setFixedWidth(wide(209));
    m_searchEdit->setFrame(false);
    m_searchEdit->setStyleSheet(QStringLiteral("border-bottom:1px solid #999"));
    m_searchCombobox = new QComboBox(panel);
    m_searchCombobox->setObjectName(QStringLiteral("SearchCombobox"));
    m_searchCombobox->setFixedWidth(wide(146));
    m_searchCombobox->setToolTip(QStringLiteral("Which records to search"));
    m_searchCombobox->addItems({QStringLiteral("strains"), QStringLiteral("oligos"), QStringLiteral("plasmids"),
                                QStringLiteral("antibodies"), QStringLiteral("inventories"),
                                QStringLiteral("custom list")});
    m_searchColumnCB = new QComboBox(panel);
    m_searchColumnCB->setObjectName(QStringLiteral("SearchColumnCB"));
    m_searchColumnCB->setFixedWidth(wide(121));
    m_searchColumnCB->setToolTip(QStringLiteral("Which column to search"));
    m_searchColumnCB->setMaxVisibleItems(20);
    m_hint = new QLabel(panel);
    m_hint->setObjectName(QStringLiteral("AdvancedSearchLabel"));
    // The hint shows the stored setting at the time the bar is made.
    showSearchHint(searchesWhileTyping());
    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(m_searchEdit);
    m_searchRow->addWidget(m_searchCombobox);
    m_searchRow->addWidget(m_searchColumnCB);
    m_searchRow->addWidget(m_hint);
    m_searchRow->addStretch();

    m_sqlmemo = new QPlainTextEdit(panel);
    m_sqlmemo->setObjectName(QStringLiteral("sqlmemo"));
    m_sqlmemo->setFixedSize(260, 60);
    m_sqlmemo->hide();
    m_goSqlButton = ui::makeButton("GoSqlButton", QStringLiteral("Go"), panel);
    m_goSqlButton->setToolTip(QStringLiteral("Run the statement"));
    m_goSqlButton->hide();

    // The species filter goes to the strain page, which takes it as its own child.
    m_speciesRow = new QWidget;
    m_speciesCB = new KeyedComboBox(m_speciesRow);
    m_speciesCB->setObjectName(QStringLiteral("SpeciesCB"));
    m_speciesCB->setMaxVisibleItems(20);
    m_speciesCB->setMinimumWidth(220);
    m_speciesCB->setToolTip(QStringLiteral("Show only the strains of this species"));
    auto *filter = new QHBoxLayout(m_speciesRow);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->addWidget(new QLabel(QStringLiteral("Species:"), m_speciesRow));
    filter->addWidget(m_speciesCB);
    filter->addStretch();

    // Enter pressed and released in the search box searches.
    connect(new EnterRelease(m_searchEdit), &EnterRelease::released, this, &SearchBar::search);
    // The bar owns the watcher. A click only clears a leftover "Search" text; it does not search.
    m_searchEdit->installEventFilter(new SearchEditClickWatcher(this, [this] { clearSearchHint(); }));
    connect(m_searchEdit, &QLineEdit::textChanged, this, &SearchBar::searchTextChanged);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    // Single shot and restarted on each keystroke, so only the pause after the last keystroke
    // fires.
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &SearchBar::searchTyped);
    // activated fires only on a user choice, not when setSearchKind changes the index.
    connect(m_searchCombobox, &QComboBox::activated, this, &SearchBar::kindChosen);
    connect(m_goSqlButton, &QPushButton::clicked, this, &SearchBar::runFreeSql);
    connect(m_speciesCB, &KeyedComboBox::changed, this, &SearchBar::filterBySpecies);
}

int SearchBar::searchKind() const
{
    return m_searchCombobox->currentIndex();
}

void SearchBar::setSearchKind(int item)
{
    m_searchCombobox->setCurrentIndex(item);
}

SearchState SearchBar::state() const
{
    // The column goes both as its index and as its title.
    return {m_searchEdit->text(), m_searchColumnCB->currentIndex(), m_searchColumnCB->currentText(), speciesKey()};
}

bool SearchBar::searchesWhileTyping()
{
    // A missing setting reads as 0, so searching while typing is off by default.
    return readIntSetting(QStringLiteral("Search"), QStringLiteral("WhileTyping"), 0) != 0;
}

void SearchBar::setSearchesWhileTyping(bool on)
{
    writeIntSetting(QStringLiteral("Search"), QStringLiteral("WhileTyping"), on ? 1 : 0);
}

void SearchBar::search()
{
    m_typingPause->stop(); // a search waiting for the pause is this one
    DataModule &dmod = m_host.dmod();
    const QString text = m_searchEdit->text();
    const int column = m_searchColumnCB->currentIndex();
    const int kind = searchKind();
    // The oligo page's "sequence" choice finds oligos by sequence, in a window of its own.
    if (kind == 1 && m_searchColumnCB->currentText() == OligoSequenceSearch::kChoice) {
        // Index 1 of the kind box is the oligos. The sequence choice skips the grid search and
        // returns at once.
        OligoSequenceWindow::showFor(m_searchEdit->window(), dmod, text);
        return;
    }
    try {
        // Column 0 is "All columns". An empty column box gives -1, which searches nothing.
        if (kind != kCustomSearchKind) {
            if (column == 0)
                SearchStatements::searchAllColumns(dmod, speciesKey(), kind, text);
            else if (column > 0)
                SearchStatements::searchOneColumn(dmod, speciesKey(), kind, m_searchColumnCB->currentText(), text);
        } else if (const std::optional<Kind> custom = m_currentCustomKind()) {
            // The custom lists search the list on screen, named by its kind.
            if (column == 0)
                SearchStatements::searchCustomAllColumns(dmod, *custom, text);
            else if (column > 0)
                SearchStatements::searchCustomOneColumn(dmod, *custom, m_searchColumnCB->currentText(), text);
        }
    } catch (const AppError &e) {
        // Connected again: the search runs on the new connection.
        if (reportDatabaseError(dmod, e, QStringLiteral("The search")))
            search();
    }
}

void SearchBar::showSearchHint(bool whileTyping)
{
    m_hint->setText(whileTyping ? QStringLiteral("The search follows your typing.")
                                : QStringLiteral("Press Enter to search."));
    m_searchEdit->setToolTip(whileTyping ? QStringLiteral("Text to search for; the search follows your typing")
                                         : QStringLiteral("Text to search for; press Enter to search"));
}

void SearchBar::searchTextChanged()
{
    // Typing does not search (unless searching while typing); emptying the
    // box shows every row again, except on a lost connection: then the
    // search waits for Return or "Go", and asks once, rather than at each
    // keystroke that empties the box.
    if (Connection::isLost(m_host.dmod().connectionName())) {
        // A typed search that is still waiting is dropped as well.
        m_typingPause->stop();
        return;
    }
    if (m_searchEdit->text().isEmpty())
        search();
    else if (searchesWhileTyping())
        m_typingPause->start(); // again from the start: the older keystroke's search is put off
}

void SearchBar::searchTyped()
{
    // The oligos' "sequence" choice opens a window: only Enter does that.
    if (searchKind() == 1 && m_searchColumnCB->currentText() == OligoSequenceSearch::kChoice)
        return;
    DataModule &dmod = m_host.dmod();
    // The custom-list choice has no kind of its own. The list on screen is used instead, or no
    // rows when the callback returns none.
    std::optional<Kind> kind = kindOfSearchKind(searchKind());
    ClientDataset *rows = nullptr;
    if (kind)
        rows = dmod.dataset(*kind);
    else if ((kind = m_currentCustomKind()))
        rows = dmod.customDataset(*kind);
    // Keeps the current row's ID so that locate can move back to that record after the search
    // reloads the rows.
    const QVariant current = rows ? rows->fieldValue(QStringLiteral("ID")) : QVariant();
    search();
    if (rows && !current.isNull())
        rows->locate(QStringLiteral("ID"), current);
}

void SearchBar::clearSearchHint()
{
    // Repaints the kind box; a leftover text of exactly "Search" is cleared on the click.
    m_searchCombobox->update();
    if (m_searchEdit->text() == QLatin1String("Search"))
        m_searchEdit->clear();
}

void SearchBar::fillSearchColumns(int section)
{
    // Rebuilding always returns to "All columns" at index 0, so a search right after a section
    // change searches every column.
    m_searchColumnCB->clear();
    m_searchColumnCB->addItem(QStringLiteral("All columns"));
    const std::optional<Kind> kind = kindOfColumnSection(section);
    if (kind == Kind::Oligo) // computed columns left out, "sequence" added
        m_searchColumnCB->addItems(OligoSequenceSearch::searchChoices(
            AttachmentSearch::searchChoices(*kind, m_host.columnLayout().tickedTitles(*kind))));
    else if (kind)
        m_searchColumnCB->addItems(AttachmentSearch::searchChoices(*kind, m_host.columnLayout().tickedTitles(*kind)));
    m_searchColumnCB->setCurrentIndex(0);
}

void SearchBar::fillSpeciesFilter()
{
    populateSpecies(m_host.dmod(), m_speciesCB);
}

int SearchBar::speciesKey() const
{
    // The key of the chosen species, as the KeyedComboBox reports it.
    return m_speciesCB->keyValue();
}

void SearchBar::setSpeciesKey(int key)
{
    m_speciesCB->setKeyValue(key);
}

void SearchBar::filterBySpecies()
{
    try {
        applySpeciesFilter();
    } catch (const AppError &e) {
        // When reportDatabaseError returns true, the filter is applied again.
        if (reportDatabaseError(m_host.dmod(), e, QStringLiteral("Filtering by species")))
            filterBySpecies();
    }
}

// Reruns the chosen kind's all-columns search with empty text, so the rows follow only the new
// species.
void SearchBar::applySpeciesFilter()
{
    // The strain page with the custom-list choice (every custom list was empty): nothing to filter.
    if (searchKind() != kCustomSearchKind)
        SearchStatements::searchAllColumns(m_host.dmod(), speciesKey(), searchKind(), QString());
}

void SearchBar::showStatementBox()
{
    // Both start hidden and are shown only on request.
    m_sqlmemo->show();
    m_goSqlButton->show();
}

void SearchBar::runFreeSql()
{
    // A new runner on each click, over the memo's whole text and parented to the memo's window.
    FreeSqlRunner(m_host.dmod(), m_sqlmemo->window()).run(m_sqlmemo->toPlainText());
}

} // namespace brevanta

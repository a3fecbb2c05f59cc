// The search bar of the main window: the search box, the search kind and
// column choices, the species filter and the free-SQL box.

#include "app/mainwindow.h"
#include "browse/browsekinds.h"
#include "browse/oligosequencesearch.h"
#include "browse/searchstatements.h"
#include "components/databasetrouble.h"
#include "components/enterrelease.h"
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/statementquery.h"
#include "users/session.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <optional>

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

void MainWindow::wireSearchBar()
{
    // Enter pressed and released in the search box searches.
    connect(new EnterRelease(m_searchEdit), &EnterRelease::released, this, &MainWindow::search);
    m_searchEdit->installEventFilter(new SearchEditClickWatcher(this, [this] { clearSearchHint(); }));
    connect(m_searchEdit, &QLineEdit::textChanged, this, &MainWindow::searchTextChanged);
}

int MainWindow::searchKind() const
{
    return m_searchCombobox->currentIndex();
}

void MainWindow::search()
{
    const QString text = m_searchEdit->text();
    const int column = m_searchColumnCB->currentIndex();
    const int kind = searchKind();
    const int page = m_pageControl->currentIndex();
    // Oligo page: the "sequence" choice finds oligos by sequence, in a window of its own.
    if (kind == 1 && m_searchColumnCB->currentText() == OligoSequenceSearch::kChoice) {
        OligoSequenceWindow::showFor(this, m_dmod, text);
        return;
    }
    try {
        if (column == 0 && kind != kCustomSearchKind)
            SearchStatements::searchAllColumns(m_dmod, speciesKey(), kind, text);
        else if (column == 0)
            SearchStatements::searchCustomAllColumns(m_dmod, page, text);
        else if (column > 0 && kind != kCustomSearchKind)
            SearchStatements::searchOneColumn(m_dmod, speciesKey(), kind, m_searchColumnCB->currentText(), text);
        else if (column > 0)
            SearchStatements::searchCustomOneColumn(m_dmod, page, m_searchColumnCB->currentText(), text);
    } catch (const AppError &e) {
        // Connected again: the search runs on the new connection.
        if (reportDatabaseError(m_dmod, e, QStringLiteral("The search")))
            search();
    }
}

void MainWindow::searchTextChanged()
{
    // Typing does not search; emptying the box shows every row again.
    if (m_searchEdit->text().isEmpty())
        search();
}

void MainWindow::clearSearchHint()
{
    m_searchCombobox->update();
    if (m_searchEdit->text() == QLatin1String("Search"))
        m_searchEdit->clear();
}

void MainWindow::fillSearchColumns(int section)
{
    m_searchColumnCB->clear();
    m_searchColumnCB->addItem(QStringLiteral("All columns"));
    const std::optional<Kind> kind = kindOfColumnSection(section);
    if (kind == Kind::Oligo) // oligo page: computed columns left out, "sequence" added
        m_searchColumnCB->addItems(OligoSequenceSearch::searchChoices(m_layout.tickedTitles(*kind)));
    else if (kind)
        m_searchColumnCB->addItems(m_layout.tickedTitles(*kind));
    m_searchColumnCB->setCurrentIndex(0);
}

void MainWindow::fillSpeciesFilter()
{
    populateSpecies(m_dmod, m_speciesCB);
}

int MainWindow::speciesKey() const
{
    return m_speciesCB->keyValue();
}

void MainWindow::setSpeciesKey(int key)
{
    m_speciesCB->setKeyValue(key);
}

void MainWindow::filterBySpecies()
{
    try {
        applySpeciesFilter();
    } catch (const AppError &e) {
        if (reportDatabaseError(m_dmod, e, QStringLiteral("Filtering by species")))
            filterBySpecies();
    }
}

void MainWindow::applySpeciesFilter()
{
    // The strain page with the custom-list choice (every custom list was empty): nothing to filter.
    if (searchKind() != kCustomSearchKind)
        SearchStatements::searchAllColumns(m_dmod, speciesKey(), searchKind(), QString());
}

void MainWindow::runFreeSql()
{
    if (!checkGate(Gate::Admin, m_dmod, prompter()))
        return;
    try {
        StatementQuery *q = m_dmod.utilQuery();
        q->setSql(m_sqlmemo->toPlainText());
        q->execSql();
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("The SQL statement"));
    }
}

} // namespace brevanta

/*
 * Finds oligos by their sequence and shows them in a reusable dialog. The free functions work on
 * the oligo rows. searchChoices builds the search bar's column choices. find hands every row's
 * SEQUENCE to an OligoFinder and maps its hits back to the row's ID, number, name and base count.
 * addToPopup copies the current oligo's reverse complement to the clipboard. OligoSequenceWindow
 * reads all oligo rows before each search and fills its grid from m_hits, and a double-click
 * locates a hit by its ID, so grid rows and m_hits must stay in the same order.
 */
#include "browse/oligosequencesearch.h"

#include "browse/gridcolumns.h"
#include "components/databasetrouble.h"
#include "core/errors.h"
#include "data/clientdataset.h"
#include "sequence/nucleotides.h"
#include "sequence/oligofinder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brevanta
{

namespace OligoSequenceSearch
{

QStringList searchChoices(const QStringList &tickedTitles)
{
    // Each ticked title is looked up in the main oligo grid. A title whose field starts with "seq"
    // is dropped, and a title the grid does not have is kept; with no break in the loop, the last
    // column with that title decides.
    const GridSpec &grid = GridColumns::mainGrid(Kind::Oligo);
    QStringList choices;
    for (const QString &title : tickedTitles) {
        bool computed = false;
        for (int i = 0; i < grid.columnCount; ++i)
            if (title == QString::fromLatin1(grid.columns[i].title))
                computed = QString::fromLatin1(grid.columns[i].field).startsWith(QLatin1String("seq"));
        if (!computed)
            choices << title;
    }
    // The sequence choice always comes last, so an empty tickedTitles gives just "sequence".
    choices << kChoice;
    return choices;
}

QVector<OligoSequenceHit> find(const ClientDataset &oligos, const QString &query)
{
    const int sequenceField = oligos.fieldIndex(QStringLiteral("SEQUENCE"));
    const int idField = oligos.fieldIndex(QStringLiteral("ID"));
    const int numberField = oligos.fieldIndex(QStringLiteral("OLIGONO"));
    const int nameField = oligos.fieldIndex(QStringLiteral("NAME"));
    // Without SEQUENCE there is nothing to search, and without ID a hit could not be located.
    // NUMBER and NAME are optional and fall back to empty strings.
    if (sequenceField < 0 || idField < 0)
        return {};
    // The list keeps the dataset's row order, so h.oligo, the index OligoFinder returns, is also
    // the dataset row used for ID, number and name.
    QStringList sequences;
    sequences.reserve(oligos.recordCount());
    for (int row = 0; row < oligos.recordCount(); ++row)
        sequences << oligos.text(row, sequenceField);
    const OligoFinder finder(sequences);
    QVector<OligoSequenceHit> hits;
    for (const OligoHit &h : finder.find(query)) {
        OligoSequenceHit hit;
        hit.id = oligos.intValue(h.oligo, idField);
        hit.number = numberField < 0 ? QString() : oligos.text(h.oligo, numberField);
        hit.name = nameField < 0 ? QString() : oligos.text(h.oligo, nameField);
        hit.strand = h.strand;
        hit.position = h.position;
        hit.inQuery = h.place == OligoHit::Place::InQuery;
        // The base count is taken from the cleaned sequence, the same form the reverse complement
        // uses.
        hit.length = nucleotides::length(nucleotides::cleaned(sequences.at(h.oligo)));
        hits << hit;
    }
    return hits;
}

void addToPopup(QMenu &popup, DataModule &dmod)
{
    QAction *action = popup.addAction(QStringLiteral("Reverse complement"));
    action->setObjectName(popup.objectName() + QStringLiteral("ReverseComplement"));
    // The lambda holds dmod by reference, so the data module must outlive the menu. The popup is
    // the connection's context, so the connection ends with it. The row is read when the action
    // fires, not when the menu is built.
    QObject::connect(action, &QAction::triggered, &popup, [&dmod] {
        const ClientDataset &rows = *dmod.dataset(Kind::Oligo);
        const int row = rows.currentRow();
        // With no current row (-1), the clipboard is left as it was.
        if (row < 0)
            return;
        const QString sequence = nucleotides::cleaned(rows.text(row, rows.fieldIndex(QStringLiteral("SEQUENCE"))));
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(nucleotides::reverseComplement(sequence));
    });
}

} // namespace OligoSequenceSearch

// Builds the dialog top to bottom; the six grid columns match the six cells findQuery writes for
// each hit.
OligoSequenceWindow::OligoSequenceWindow(DataModule &dmod, QWidget *parent) : QDialog(parent), m_dmod(dmod)
{
    setObjectName(QStringLiteral("OligoSequenceWindow"));
    setWindowTitle(QStringLiteral("Oligos by sequence"));
    resize(640, 480);
    auto *layout = new QVBoxLayout(this);
    auto *caption =
        new QLabel(QStringLiteral("Sequence (the oligos binding it on either strand, or holding it):"), this);
    layout->addWidget(caption);
    m_query = new QPlainTextEdit(this);
    m_query->setObjectName(QStringLiteral("QueryMemo"));
    m_query->setMaximumHeight(110);
    layout->addWidget(m_query);
    auto *find = new QPushButton(QStringLiteral("Find"), this);
    find->setObjectName(QStringLiteral("FindButton"));
    // Not auto-default, so the button does not become the dialog's default button and is not
    // pressed by Enter.
    find->setAutoDefault(false);
    layout->addWidget(find, 0, Qt::AlignLeft);
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("HitsGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Strand"),
                                       QStringLiteral("Position"), QStringLiteral("Found"), QStringLiteral("Bases")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid);
    connect(find, &QPushButton::clicked, this, &OligoSequenceWindow::findQuery);
    // The clicked grid row is also the index into m_hits.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showHit(row); });
}

OligoSequenceWindow *OligoSequenceWindow::showFor(QWidget *owner, DataModule &dmod, const QString &query)
{
    // Uses the objectName set in the constructor; since a new window is parented to owner, later
    // calls find and reuse it.
    auto *window = owner->findChild<OligoSequenceWindow *>(QStringLiteral("OligoSequenceWindow"));
    if (!window)
        window = new OligoSequenceWindow(dmod, owner);
    window->m_query->setPlainText(query);
    // Each call replaces the previous query and hits.
    window->findQuery();
    window->show();
    window->raise();
    return window;
}

void OligoSequenceWindow::findQuery()
{
    try {
        // If reading fails, the error is reported and the old hits, grid and title stay.
        m_dmod.dataset(Kind::Oligo)->readAllRows(); // every oligo is searched
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Finding the sequence"));
        return;
    }
    m_hits = OligoSequenceSearch::find(*m_dmod.dataset(Kind::Oligo), m_query->toPlainText());
    // Emptying the table first discards every item of the previous search before the new row count
    // is set.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_hits.size()));
    for (int r = 0; r < m_hits.size(); ++r) {
        const OligoSequenceHit &h = m_hits.at(r);
        const QStringList cells = {h.number,
                                   h.name,
                                   QString(QLatin1Char(h.strand)),
                                   QString::number(h.position),
                                   h.inQuery ? QStringLiteral("in the sequence") : QStringLiteral("sequence in oligo"),
                                   QString::number(h.length)};
        for (int c = 0; c < cells.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    // For example, three hits give "Oligos by sequence: 3 found".
    setWindowTitle(QStringLiteral("Oligos by sequence: %1 found").arg(m_hits.size()));
}

void OligoSequenceWindow::showHit(int row)
{
    // Ignores rows outside m_hits.
    if (row < 0 || row >= m_hits.size())
        return;
    // The cursor moves by record ID, not by the hit's row, so the right oligo is found even if the
    // rows were reread in a different order.
    m_dmod.dataset(Kind::Oligo)->locate(QStringLiteral("ID"), m_hits.at(row).id);
}

} // namespace brevanta

#pragma once

#include "data/datamodule.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QMenu;
class QPlainTextEdit;
class QTableWidget;

namespace brevanta
{

class ClientDataset;

// One oligo found for a sequence: the row's ID, number and name, where it
// was found, on which strand and at which position.
struct OligoSequenceHit {
    int id = 0;
    QString number;
    QString name;
    char strand = '+';
    int position = 0;    // 1-based
    bool inQuery = true; // a site of the oligo in the query; false: the query lies in the oligo
    int length = 0;      // bases of the oligo
};

namespace OligoSequenceSearch
{

// The search column choice that finds oligos by sequence.
inline const QString kChoice = QStringLiteral("sequence");

// The oligo page's search column choices: the ticked column titles without
// the computed columns (no table column to search), then "sequence".
QStringList searchChoices(const QStringList &tickedTitles);

// Every oligo of the rows whose sequence or reverse complement occurs in
// the query, or which holds the query; in the rows' order, then by place,
// position and strand.
QVector<OligoSequenceHit> find(const ClientDataset &oligos, const QString &query);

// Adds "Reverse complement" to the oligo grid's pop-up menu: the current
// oligo's sequence, reverse-complemented, to the clipboard.
void addToPopup(QMenu &popup, DataModule &dmod);

} // namespace OligoSequenceSearch

// The window of a search by sequence (objectName "OligoSequenceWindow"): the
// query (a pasted sequence of any length, "QueryMemo"), "Find"
// ("FindButton") and the oligos found ("HitsGrid": Number, Name, Strand,
// Position, Found, Bases). A double-click makes that oligo current on the
// oligo page. One window per owner, reused.
class OligoSequenceWindow : public QDialog
{
    Q_OBJECT
public:
    OligoSequenceWindow(DataModule &dmod, QWidget *parent);

    // Shows the owner's window (made on first use) and finds the query in the page's oligos.
    static OligoSequenceWindow *showFor(QWidget *owner, DataModule &dmod, const QString &query);

    void findQuery();
    const QVector<OligoSequenceHit> &hits() const { return m_hits; }
    QTableWidget *grid() const { return m_grid; }
    QPlainTextEdit *queryBox() const { return m_query; }

private:
    void showHit(int row);

    DataModule &m_dmod;
    QPlainTextEdit *m_query = nullptr;
    QTableWidget *m_grid = nullptr;
    QVector<OligoSequenceHit> m_hits;
};

} // namespace brevanta

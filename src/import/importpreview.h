#pragma once

#include "import/importkinds.h"
#include "import/pastetext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevanta
{

// The lines of a wizard's paste boxes, in the order of the kind's boxes.
using BoxLines = std::vector<QStringList>;

// The preview: row 0 holds the headings, rows 1 .. N the data; column 0 is
// always empty. N is the number box's line count.
struct PreviewTable {
    int columns = 0;
    QList<QStringList> cells;

    int dataRows() const { return cells.isEmpty() ? 0 : static_cast<int>(cells.size()) - 1; }
    QString cell(int row, int column) const { return cells.value(row).value(column); }
};

// Builds the preview of the boxes' lines; lines beyond row N are left out,
// missing lines give empty cells. Strains also show the species and location
// texts in every row.
PreviewTable buildPreview(const ImportKind &kind, const BoxLines &lines, const QString &speciesText = QString(),
                          const QString &locationText = QString());

// One sentence per box whose lines go beyond the number box's last line
// ("7 lines of Name are beyond the last number and will not be imported").
QStringList beyondNotices(const ImportKind &kind, const BoxLines &lines);

// What the preview says about numbers the database has already (numbers
// found by existingNumbers); empty when there are none. The import may still
// go ahead: numbers need not be unique.
QString existingNumbersNotice(const ImportKind &kind, const QStringList &numbers);

// The first value that cannot be stored: its row (1 ..), preview column and
// heading, the value and what is wrong with it.
struct ImportFault {
    int row = 0;
    int column = -1; // -1: the database refused the row as a whole
    QString heading;
    QString value;
    QString problem;
    // The problem, then the row and the column, then that nothing was stored.
    QString message() const;
};

// Writes "-1" into every empty number cell, as the import binds it.
void fillEmptyNumbers(const ImportKind &kind, PreviewTable &preview);
// Checks every number (an integer) and every text against its column's
// width, row by row, before anything is written.
std::optional<ImportFault> checkRows(const ImportKind &kind, const PreviewTable &preview);

// A pasted table matched with the boxes by heading (a box's caption or its
// preview heading, blanks and case ignored). Unmatched boxes are left empty;
// an unmatched (or unusable) number box is numbered 1 .. rows.
struct TableFill {
    BoxLines lines;
    int rows = 0;
    QStringList matched; // "\"Heading\" to Caption"
    QStringList leftOut; // headings that match no box
    QStringList emptied; // captions of boxes no heading matched
    bool numbered = false;
    bool lineBreaksInCells = false;
    QString source = QStringLiteral("Pasted table"); // or the file and sheet read
    // What the preview page says about the paste.
    QString report() const;
};
// numberBoxUsable false: the number box is not offered (working without numbers).
TableFill matchTable(const ImportKind &kind, const PasteText::Table &table, bool numberBoxUsable);
// The same in two steps, so the user can change what matching chose: the
// box (index into kind.boxes) each heading goes to, -1 for none; then the
// boxes filled as that assignment says.
std::vector<int> matchHeadings(const ImportKind &kind, const QStringList &headings, bool numberBoxUsable);
TableFill fillTable(const ImportKind &kind, const PasteText::Table &table, const std::vector<int> &assignment);

// "1", "2", ... up to count.
QStringList numberLines(int count);

} // namespace brevanta

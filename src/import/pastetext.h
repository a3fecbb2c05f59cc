#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanta
{

// Text pasted from a spreadsheet, without any widget.
namespace PasteText
{

// The values of a paste box: its lines. "\r\n", "\n" and "\r" each end a line;
// a last empty line (the break that ends a pasted column) is not counted,
// every other empty line is an empty value; no trimming, tabs stay inside a
// value. An empty text has no lines.
QStringList lines(const QString &text);
// The box text that gives back exactly these lines.
QString boxText(const QStringList &lines);

// A block copied from a spreadsheet: rows at line breaks, cells at tabs. A
// cell that begins with a double quote runs to the closing quote, with tabs
// and line breaks inside it and "" standing for one quote. A last empty line
// is not a row.
struct Table {
    QList<QStringList> rows;
    bool lineBreaksInCells = false;
};
Table parseTable(const QString &text);

// A heading or caption as matched: without blanks, case folded.
QString headingKey(const QString &text);

} // namespace PasteText

} // namespace brevanta

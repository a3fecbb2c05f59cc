/*
 * Turns pasted text into lines and tab-separated tables, and reduces headings to the form used for
 * matching, all without widgets. lines and boxText undo each other: boxText adds a final line
 * break and lines drops it again. parseTable makes one forward pass, cell by cell, and closes
 * cells at tabs and rows at line breaks.
 */
#include "import/pastetext.h"

namespace brevanta
{
namespace PasteText
{

// For example, "a\r\n\r\nb\n" gives ["a", "", "b"].
QStringList lines(const QString &text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    const int n = static_cast<int>(text.size());
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        out << text.mid(start, i - start);
        // A "\r\n" pair ends only one line.
        if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The text after the last break is a line unless it is empty.
    if (start < n)
        out << text.mid(start);
    return out;
}

QString boxText(const QStringList &values)
{
    if (values.isEmpty())
        return QString();
    // The trailing break is what lets lines() give these values back. ["a", ""] becomes "a\n\n",
    // which lines() reads as ["a", ""] again; [""] becomes "\n", which reads as [""].
    return values.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Table parseTable(const QString &text)
{
    Table table;
    QStringList row;
    QString cell;
    const int n = static_cast<int>(text.size());
    bool rowOpen = false;
    int i = 0;
    auto endCell = [&] {
        row << cell;
        cell.clear();
    };
    auto endRow = [&] {
        endCell();
        table.rows << row;
        row.clear();
        rowOpen = false;
    };
    while (i < n) {
        // Start of a cell.
        rowOpen = true;
        // A quote opens a quoted part only at the very start of a cell. Any text after the closing
        // quote is added to the same cell unquoted by the loop below.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                const QChar c = text[i];
                if (c == QLatin1Char('"')) {
                    // A doubled quote inside a quoted part stands for one quote character.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        cell += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                    // One value per line in a paste box: a break inside a cell becomes a blank.
                    table.lineBreaksInCells = true;
                    cell += QLatin1Char(' ');
                    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                        ++i;
                    ++i;
                    continue;
                }
                cell += c;
                ++i;
            }
        }
        // The rest of the cell, unquoted, up to a tab or a line break.
        while (i < n && text[i] != QLatin1Char('\t') && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            cell += text[i++];
        if (i >= n)
            break;
        // A tab that is the last character closes the row with an empty last cell: "a\t" gives the
        // row ["a", ""].
        if (text[i] == QLatin1Char('\t')) {
            endCell();
            ++i;
            if (i >= n)
                endRow();
            continue;
        }
        if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        ++i;
        endRow();
    }
    // After a final line break rowOpen is false, so "a\tb\n" gives one row, not two.
    if (rowOpen)
        endRow();
    return table;
}

QString headingKey(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    // Both "Site Name" and "sitename" give "sitename", so headings and captions match regardless
    // of spacing and case.
    return out.toCaseFolded();
}

} // namespace PasteText
} // namespace brevanta

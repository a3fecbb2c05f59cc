/*
 * Turns the lines pasted into a wizard's boxes, or a pasted table matched to the boxes by heading,
 * into a preview grid whose row 0 holds headings, and checks that grid before anything is stored.
 * buildPreview sizes every row to the kind's column count and takes the number of data rows from
 * the first box, while beyondNotices and existingNumbersNotice word what falls past that count or
 * repeats stored numbers. fillEmptyNumbers has to run before checkRows, since an empty number cell
 * would otherwise fail the integer check. matchTable is matchHeadings followed by fillTable, split
 * in two so a caller can change the assignment in between.
 */
#include "import/importpreview.h"

#include "core/fieldtext.h"

namespace brevanta
{

namespace
{
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Cuts a value to its first 40 characters plus "..." so a fault message stays short; a
// 50-character value shows 40 characters and the dots, and a 40-character one stays whole.
QString elided(const QString &value)
{
    constexpr int kShown = 40;
    return value.size() > kShown ? value.left(kShown) + QStringLiteral("...") : value;
}
} // namespace

PreviewTable buildPreview(const ImportKind &kind, const BoxLines &lines, const QString &speciesText,
                          const QString &locationText)
{
    PreviewTable preview;
    preview.columns = kind.columnCount;
    // The first box is the number box, so its line count sets the data rows; with no lines at all
    // the preview holds only the heading row.
    const int rows = lines.empty() ? 0 : static_cast<int>(lines[0].size());
    QStringList empty;
    for (int c = 0; c < kind.columnCount; ++c)
        empty << QString();
    // r runs up to rows inclusive, one heading row plus the data rows, so 3 numbers give 4 rows,
    // each with columnCount empty cells so that indexing by any kind column stays in range.
    for (int r = 0; r <= rows; ++r)
        preview.cells << empty;

    QStringList &headings = preview.cells[0];
    // Each box's column under the caption the box itself shows.
    for (const ImportBox &box : kind.boxes)
        headings[box.column] = s(box.caption);
    if (kind.locationColumn >= 0)
        headings[kind.locationColumn] = QStringLiteral("Location");
    if (kind.speciesColumn >= 0)
        headings[kind.speciesColumn] = QStringLiteral("Species");
    for (const auto &[column, heading] : kind.emptyColumns)
        headings[column] = s(heading);

    // Lines past the number box's count are dropped here and only reported by beyondNotices; a
    // shorter box leaves its remaining cells empty, and lines may hold fewer lists than the kind
    // has boxes.
    for (size_t b = 0; b < kind.boxes.size() && b < lines.size(); ++b) {
        const int column = kind.boxes[b].column;
        const int count = qMin(rows, static_cast<int>(lines[b].size()));
        for (int i = 0; i < count; ++i)
            preview.cells[i + 1][column] = lines[b][i];
    }
    // Species and location are one choice for the whole import, so the same text goes into every
    // data row but never into the heading row.
    for (int r = 1; r <= rows; ++r) {
        if (kind.speciesColumn >= 0)
            preview.cells[r][kind.speciesColumn] = speciesText;
        if (kind.locationColumn >= 0)
            preview.cells[r][kind.locationColumn] = locationText;
    }
    return preview;
}

QStringList beyondNotices(const ImportKind &kind, const BoxLines &lines)
{
    QStringList out;
    const int rows = lines.empty() ? 0 : static_cast<int>(lines[0].size());
    // Starts at the second box because the first one defines the row count; with 3 numbers and 10
    // names this gives "7 lines of Name ...", and exactly one extra line takes the singular
    // sentence.
    for (size_t b = 1; b < kind.boxes.size() && b < lines.size(); ++b) {
        const int extra = static_cast<int>(lines[b].size()) - rows;
        if (extra <= 0)
            continue;
        const QString caption = s(kind.boxes[b].caption);
        out << (extra == 1
                    ? QStringLiteral("1 line of %1 is beyond the last number and will not be imported").arg(caption)
                    : QStringLiteral("%1 lines of %2 are beyond the last number and will not be imported")
                          .arg(extra)
                          .arg(caption));
    }
    return out;
}

QString existingNumbersNotice(const ImportKind &kind, const QStringList &numbers)
{
    // An empty string tells the caller there is nothing to show.
    if (numbers.isEmpty())
        return QString();
    const QString caption = s(kind.boxes.front().caption);
    const QString after =
        QStringLiteral(" The import adds the rows all the same; check the numbers if that is not wanted.");
    if (numbers.size() == 1)
        return QStringLiteral("%1 %2 is already in the database.").arg(caption, numbers.first()) + after;
    // Up to ten numbers are named and the rest only counted, so 13 numbers list ten and add " and
    // 3 more"; the plural sentence lowercases the caption and adds "s".
    constexpr int kNamed = 10;
    QString list = numbers.mid(0, kNamed).join(QStringLiteral(", "));
    if (numbers.size() > kNamed)
        list += QStringLiteral(" and %1 more").arg(numbers.size() - kNamed);
    return QStringLiteral("%1 %2s are already in the database: %3.").arg(numbers.size()).arg(caption.toLower(), list) +
           after;
}

QString ImportFault::message() const
{
    // A column of -1 means the whole row was refused, so only the row is named.
    const QString where = column < 0 ? QStringLiteral("Row %1.").arg(row)
                                     : QStringLiteral("Row %1, column \"%2\".").arg(row).arg(heading);
    return problem + QStringLiteral("\n\n") + where + QStringLiteral(" Nothing has been imported.");
}

void fillEmptyNumbers(const ImportKind &kind, PreviewTable &preview)
{
    // Empty number cells get "-1", which both passes the integer check and is what the import
    // binds for them.
    const int column = kind.boxes.front().column;
    for (int r = 1; r <= preview.dataRows(); ++r)
        if (preview.cells[r][column].isEmpty())
            preview.cells[r][column] = QStringLiteral("-1");
}

std::optional<ImportFault> checkRows(const ImportKind &kind, const PreviewTable &preview)
{
    for (int r = 1; r <= preview.dataRows(); ++r) {
        for (const ImportBox &box : kind.boxes) {
            const QString value = preview.cell(r, box.column);
            ImportFault fault{r, box.column, s(box.caption), value, QString()};
            // Width 0 marks the number column; every other box is measured against its width. The
            // first fault found, in row order and then box order, is returned at once.
            if (box.width == 0) {
                // The number: an integer, whether the program or the database converts it.
                if (!textToInt(value)) {
                    fault.problem = invalidIntegerMessage(value);
                    return fault;
                }
            } else {
                const int length = characterCount(value);
                if (length > box.width) {
                    fault.problem = QStringLiteral("'%1' has %2 characters, more than the %3 the column holds")
                                        .arg(elided(value))
                                        .arg(length)
                                        .arg(box.width);
                    return fault;
                }
            }
        }
    }
    return std::nullopt;
}

QString TableFill::report() const
{
    QStringList parts;
    // One row takes the singular wording, any other count the plural.
    parts << (rows == 1 ? source + QStringLiteral(": 1 row.") : source + QStringLiteral(": %1 rows.").arg(rows));
    parts << QStringLiteral("Matched: %1.")
                 .arg(matched.isEmpty() ? QStringLiteral("none") : matched.join(QStringLiteral(", ")));
    if (!leftOut.isEmpty())
        parts << QStringLiteral("Left out: %1.").arg(leftOut.join(QStringLiteral(", ")));
    if (!emptied.isEmpty())
        parts << QStringLiteral("Left empty: %1.").arg(emptied.join(QStringLiteral(", ")));
    if (numbered)
        parts << QStringLiteral("Numbers were assigned automatically from 1.");
    if (lineBreaksInCells)
        parts << QStringLiteral("Line breaks inside cells became blanks.");
    return parts.join(QLatin1Char(' '));
}

std::vector<int> matchHeadings(const ImportKind &kind, const QStringList &headings, bool numberBoxUsable)
{
    // One entry per heading, -1 unless matched; taken gives each box at most one heading, so when
    // two headings fit the same box the one further left wins.
    std::vector<int> assignment(static_cast<size_t>(headings.size()), -1);
    std::vector<bool> taken(kind.boxes.size(), false);
    for (int c = 0; c < headings.size(); ++c) {
        const QString key = PasteText::headingKey(headings[c]);
        // An empty key matches nothing, and the number box is skipped when it is not offered; a
        // heading may match either the box caption or its preview heading.
        for (size_t b = 0; b < kind.boxes.size() && !key.isEmpty(); ++b) {
            if (taken[b] || (b == 0 && !numberBoxUsable))
                continue;
            if (PasteText::headingKey(s(kind.boxes[b].caption)) == key ||
                PasteText::headingKey(s(kind.boxes[b].heading)) == key) {
                assignment[static_cast<size_t>(c)] = static_cast<int>(b);
                taken[b] = true;
                break;
            }
        }
    }
    return assignment;
}

TableFill fillTable(const ImportKind &kind, const PasteText::Table &table, const std::vector<int> &assignment)
{
    TableFill fill;
    // One list per box, even for boxes no heading fills, so lines can be indexed by box.
    fill.lines.assign(kind.boxes.size(), QStringList());
    fill.lineBreaksInCells = table.lineBreaksInCells;
    if (table.rows.isEmpty())
        return fill;
    const QStringList headings = table.rows.front();
    // The first table row is the headings, so rows counts only data rows.
    fill.rows = static_cast<int>(table.rows.size()) - 1;

    std::vector<bool> taken(kind.boxes.size(), false);
    for (int c = 0; c < headings.size(); ++c) {
        const int found = c < static_cast<int>(assignment.size()) ? assignment[static_cast<size_t>(c)] : -1;
        const QString quoted = QLatin1Char('"') + headings[c] + QLatin1Char('"');
        // Assignments out of range or naming a box already taken are left out, so in an edited
        // assignment that names one box twice only the leftmost column fills it.
        if (found < 0 || found >= static_cast<int>(kind.boxes.size()) || taken[static_cast<size_t>(found)]) {
            fill.leftOut << quoted;
            continue;
        }
        taken[static_cast<size_t>(found)] = true;
        fill.matched << quoted + QStringLiteral(" to ") + s(kind.boxes[static_cast<size_t>(found)].caption);
        QStringList &values = fill.lines[static_cast<size_t>(found)];
        // value(c) yields an empty string for a short row, so each filled box gets exactly rows
        // lines.
        for (int r = 1; r < table.rows.size(); ++r)
            values << table.rows[r].value(c);
    }
    // The number box is never listed as emptied; it is numbered instead below.
    for (size_t b = 1; b < kind.boxes.size(); ++b)
        if (!taken[b])
            fill.emptied << s(kind.boxes[b].caption);
    // A number box without a column gets "1" to "5" for 5 data rows, so the preview still has its
    // row count.
    if (!taken[0]) {
        fill.lines[0] = numberLines(fill.rows);
        fill.numbered = true;
    }
    return fill;
}

TableFill matchTable(const ImportKind &kind, const PasteText::Table &table, bool numberBoxUsable)
{
    // An empty table gives no headings, and fillTable then returns an empty fill with 0 rows.
    const QStringList headings = table.rows.isEmpty() ? QStringList() : table.rows.front();
    return fillTable(kind, table, matchHeadings(kind, headings, numberBoxUsable));
}

QStringList numberLines(int count)
{
    QStringList out;
    out.reserve(count);
    for (int i = 1; i <= count; ++i)
        out << QString::number(i);
    return out;
}

} // namespace brevanta

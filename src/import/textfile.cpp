// The text tables of the import wizards: .csv and .tsv files in UTF-8 or
// Windows-1252, the separator and encoding detected or as the user chose.

#include "core/errors.h"
#include "import/sheetfile.h"

#include <QDir>
#include <QStringDecoder>

#include <climits>

namespace brevanta
{

namespace SheetFile
{

namespace
{
// Each import failure passes through here, so the message names the file with the platform's path
// separators and always ends by saying nothing was imported.
[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw AppError(QStringLiteral("The file \"%1\" cannot be imported: %2 Nothing was imported.")
                       .arg(QDir::toNativeSeparators(fileName), reason));
}
} // namespace

// One byte gives one UTF-16 unit, so the text has as many characters as there are bytes: 0x41
// gives U+0041, and only 0x80 to 0x9F are looked up, at index byte minus 0x80.
QString fromWindows1252(const QByteArray &bytes)
{
    // 0x80 .. 0x9F differ from Latin-1; the five unassigned bytes stay as they are.
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return text;
}

// UTF-8 unless the strict decoder reports an error; then the whole text is read as Windows-1252.
CsvOptions detectCsv(const QByteArray &bytes, bool tabSuffix)
{
    CsvOptions options;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        options.encoding = Encoding::Windows1252;
        text = fromWindows1252(bytes);
    }
    // The separator: the candidate that occurs most often outside quotes in
    // the first line (the heading row); a .tsv file is tab-separated.
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    // best stays -1 until a candidate occurs. A later candidate must count strictly more, so in
    // the heading a,b;c the semicolon, tried before the comma, wins their tie of 1.
    int best = -1;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u','), QChar(u'|')}) {
        int count = 0;
        bool quoted = false;
        for (const QChar c : first) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && c == candidate)
                ++count;
        }
        // In a .tsv file one tab in the heading beats any count of the other candidates.
        if (tabSuffix && candidate == QLatin1Char('\t') && count > 0)
            count = INT_MAX;
        if (count > best && count > 0) {
            best = count;
            options.separator = candidate;
        }
    }
    if (best < 0)
        options.separator = tabSuffix ? QChar(u'\t') : QChar(u',');
    return options;
}

// A quote opens quoting only at the start of a cell, and inside quotes a doubled quote stands for
// one. So "a""b",c gives [a"b, c], while ab"c keeps its quote as text.
QList<QStringList> parseCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // any marks a pending row with content, so a final line break adds no empty row, while an
    // empty line between rows gives a row of one empty cell.
    bool quoted = false, any = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            any = true;
        } else if (c == separator) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            row << cell;
            cell.clear();
            rows << row;
            row.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

Result readText(const QString &fileName, QByteArray bytes, bool tabSuffix, const std::optional<CsvOptions> &csv)
{
    Result result;
    result.isCsv = true;
    // The byte order mark is removed before detection, so it neither counts as bad UTF-8 nor ends
    // up in the first heading.
    if (bytes.startsWith(QByteArrayLiteral("\xEF\xBB\xBF")))
        bytes.remove(0, 3);
    result.csv = csv ? *csv : detectCsv(bytes, tabSuffix);
    const QString content = result.csv.encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    QList<QStringList> rows = parseCsv(content, result.csv.separator);
    // Rows whose cells are all empty are trimmed from both ends only; blank rows between data rows
    // stay.
    while (!rows.isEmpty() && rows.last().join(QString()).isEmpty())
        rows.removeLast();
    while (!rows.isEmpty() && rows.first().join(QString()).isEmpty())
        rows.removeFirst();
    if (rows.isEmpty())
        fail(fileName, QStringLiteral("it holds no rows."));
    // The heading row fixes the width and is left as parsed, since the loop starts at row 1.
    const qsizetype width = rows.first().size();
    for (int r = 1; r < rows.size(); ++r) {
        QStringList &row = rows[r];
        // Empty cells past the width go first, so 1,2,, under two headings becomes [1, 2]. Only a
        // non-empty value beyond the last heading is rejected, and it is reported as row r + 1,
        // counting the headings as row 1.
        while (row.size() > width && row.last().isEmpty())
            row.removeLast();
        if (row.size() > width)
            fail(fileName, QStringLiteral("row %1 has %2 values, more than the %3 headings. Check the separator "
                                          "(\"%4\" was used).")
                               .arg(r + 1)
                               .arg(row.size())
                               .arg(width)
                               .arg(result.csv.separator == QLatin1Char('\t') ? QStringLiteral("tab")
                                                                              : QString(result.csv.separator)));
        // Short rows are padded with empty cells up to the heading count.
        row.resize(width);
        for (QString &cell : row)
            if (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'))) {
                // CR LF is replaced before the single characters so it becomes one space, not two.
                cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                cell.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
                result.table.lineBreaksInCells = true;
            }
    }
    result.table.rows = rows;
    return result;
}

} // namespace SheetFile

} // namespace brevanta

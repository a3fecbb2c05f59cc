#pragma once

#include "import/pastetext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brevanta
{

// A table read from a file for the import wizards: .xlsx and .ods through
// liborcus, .csv and .tsv as text with the encoding and separator detected.
// Cells come as the spreadsheet shows them: a date in the locale's short
// date, a whole number without ".0". Nothing here shows a widget; a file of
// several sheets asks through the chooser (the wizard uses the Prompter).
namespace SheetFile
{

enum class Encoding { Utf8, Windows1252 };
QString encodingName(Encoding encoding);

struct CsvOptions {
    Encoding encoding = Encoding::Utf8;
    QChar separator = QLatin1Char(',');
};

struct Result {
    PasteText::Table table; // row 0: the headings
    QString sheet;          // the sheet read (spreadsheets)
    bool isCsv = false;
    CsvOptions csv; // the options the text was read with (CSV)
};

// Picks a sheet by its index among the names; -1 cancels.
using SheetChooser = std::function<int(const QStringList &sheets)>;

// Reads fileName; throws AppError naming the file and the reason (not a
// spreadsheet, encrypted, empty sheet, a value right of the last heading).
// Nullopt when the sheet choice was cancelled. csv: the options to read a
// text file with (detected when not given).
std::optional<Result> read(const QString &fileName, const SheetChooser &chooseSheet,
                           const std::optional<CsvOptions> &csv = std::nullopt);

// Whether the name ends in one of the suffixes the wizards open.
bool isOpenable(const QString &fileName);
// The open dialog's filter.
QString openFilter();

// The text part, for tests: the detected options and the parsed rows.
CsvOptions detectCsv(const QByteArray &bytes, bool tabSuffix);
QString fromWindows1252(const QByteArray &bytes);
QList<QStringList> parseCsv(const QString &text, QChar separator);
// A text table's rows (the bytes of the file); throws AppError naming the file.
Result readText(const QString &fileName, QByteArray bytes, bool tabSuffix, const std::optional<CsvOptions> &csv);

} // namespace SheetFile

} // namespace brevanta

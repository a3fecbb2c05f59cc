#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace brevanta
{

// One .xlsx file of one sheet, written row by row with libxlsxwriter: the
// heading row in bold, every later value whole, a value that reads as a
// number stored as a number, column widths fitted to the longest value.
// The rows go to a temporary file beside the target, which takes the
// target's place only when finish() completes: a failed write leaves an
// existing file as it was.
class SheetWriter
{
public:
    // Throws AppError naming the file when it cannot be started.
    SheetWriter(const QString &fileName, const QString &sheetName = QStringLiteral("Sheet1"));
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    void addHeadings(const QStringList &headings) { addRow(headings, true); }
    // Throws AppError naming the file when a value cannot be stored.
    void addRow(const QStringList &values, bool bold = false);
    // Completes the file and puts it in place; throws AppError naming the file.
    void finish();

    int rowsWritten() const { return m_row; }

    // Whether a value is stored as a number: an optional minus, digits
    // without a leading zero (but "0"), an optional decimal point and digits,
    // at most 15 significant digits.
    static bool isNumber(const QString &value);

private:
    [[noreturn]] void fail(const QString &reason);

    QString m_fileName;
    QString m_tempName;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    int m_row = 0;
    std::vector<int> m_widths;
};

} // namespace brevanta

/*
 * Wraps a libxlsxwriter workbook with one worksheet and one bold format. The constructor finds a
 * temporary name beside the target and starts the workbook there. addRow writes cells at the
 * current row and records each column's widest value. finish sets the column widths, closes the
 * workbook and renames it over the target. If finish never runs, the destructor closes and deletes
 * the temporary file. Every failure throws AppError through fail.
 */
#include "components/sheetwriter.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brevanta
{

SheetWriter::SheetWriter(const QString &fileName, const QString &sheetName) : m_fileName(fileName)
{
    const QFileInfo target(fileName);
    if (!target.absoluteDir().exists())
        fail(QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(target.absolutePath())));
    // A free name beside the target, so the rename stays on one file system.
    {
        // The probe file is removed again when the probe goes out of scope. Only the name it found
        // is kept.
        QTemporaryFile probe(
            target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
        if (!probe.open())
            fail(probe.errorString());
        m_tempName = probe.fileName();
    }
    lxw_workbook_options options{};
    // Shared strings rather than the constant-memory mode: its inline strings
    // are not read by every spreadsheet reader.
    options.constant_memory = LXW_FALSE;
    // ZIP64 lets the archive exceed the plain ZIP size limits.
    options.use_zip64 = LXW_TRUE;
    m_book = workbook_new_opt(QFile::encodeName(m_tempName).constData(), &options);
    if (!m_book)
        fail(QStringLiteral("the workbook could not be started"));
    // A sheet's name: at most 31 characters, none of []:*?/\ .
    QString name = sheetName;
    for (QChar &c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char(' ');
    // Forbidden characters have become spaces. The first trim removes them from the ends, and the
    // second removes a space the 31-character cut may leave.
    name = name.trimmed().left(31).trimmed();
    m_sheet = workbook_add_worksheet(m_book, name.isEmpty() ? "Sheet1" : name.toUtf8().constData());
    // If the library refuses the cleaned name, the sheet is added as "Sheet1" instead.
    if (!m_sheet)
        m_sheet = workbook_add_worksheet(m_book, "Sheet1");
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
}

SheetWriter::~SheetWriter()
{
    if (m_book) {
        // Reached only when finish did not complete. The file written by the close is deleted at
        // once.
        workbook_close(m_book);
        QFile::remove(m_tempName);
    }
}

void SheetWriter::fail(const QString &reason)
{
    throw AppError(QStringLiteral("The spreadsheet \"%1\" could not be written: %2.")
                       .arg(QDir::toNativeSeparators(m_fileName), reason));
}

bool SheetWriter::isNumber(const QString &value)
{
    const qsizetype n = value.size();
    qsizetype i = 0;
    if (i < n && value[i] == QLatin1Char('-'))
        ++i;
    const qsizetype start = i;
    // QChar::isDigit also accepts digits of other scripts, so the check below 128 keeps to ASCII
    // 0-9.
    while (i < n && value[i].isDigit() && value[i].unicode() < 128)
        ++i;
    const qsizetype intDigits = i - start;
    if (intDigits == 0 || (intDigits > 1 && value[start] == QLatin1Char('0')))
        return false;
    qsizetype fracDigits = 0;
    if (i < n && value[i] == QLatin1Char('.')) {
        ++i;
        const qsizetype f = i;
        while (i < n && value[i].isDigit() && value[i].unicode() < 128)
            ++i;
        fracDigits = i - f;
        if (fracDigits == 0)
            return false;
    }
    // Worked: "-0.50" passes (one integer digit, two fraction digits). "007", "1.", ".5" and "1e3"
    // all fail. Fifteen digits always fit a double exactly.
    return i == n && intDigits + fracDigits <= 15;
}

void SheetWriter::addRow(const QStringList &values, bool bold)
{
    if (static_cast<int>(m_widths.size()) < values.size())
        m_widths.resize(static_cast<size_t>(values.size()), 0);
    for (int c = 0; c < values.size(); ++c) {
        const QString &value = values[c];
        // An empty value leaves the cell blank but still widens m_widths to cover the column.
        if (value.isEmpty())
            continue;
        lxw_format *format = bold ? m_bold : nullptr;
        lxw_error error;
        // Headings are always stored as text, even when they look numeric.
        if (!bold && isNumber(value))
            error = worksheet_write_number(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(c),
                                           value.toDouble(), format);
        else
            error = worksheet_write_string(m_sheet, static_cast<lxw_row_t>(m_row), static_cast<lxw_col_t>(c),
                                           value.toUtf8().constData(), format);
        if (error != LXW_NO_ERROR)
            fail(QStringLiteral("row %1, column %2: %3")
                     .arg(m_row + 1)
                     .arg(c + 1)
                     .arg(QString::fromUtf8(lxw_strerror(error))));
        int &width = m_widths[static_cast<size_t>(c)];
        // The width is the value's length plus 1, or plus 2 in bold. For example, the heading
        // "Name" gives 6.
        width = qMax(width, static_cast<int>(value.size()) + (bold ? 2 : 1));
    }
    ++m_row;
}

void SheetWriter::finish()
{
    for (size_t c = 0; c < m_widths.size(); ++c)
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), qBound(6, m_widths[c], 80),
                             nullptr);
    lxw_workbook *book = m_book;
    // m_book is cleared before closing, so the destructor never closes it a second time, even when
    // fail throws below.
    m_book = nullptr;
    // errno is reset so that only an error from this close is reported.
    errno = 0;
    const lxw_error error = workbook_close(book);
    const int systemError = errno;
    if (error != LXW_NO_ERROR) {
        QFile::remove(m_tempName);
        QString reason = QString::fromUtf8(lxw_strerror(error));
        // The library names its own step; the system's reason (a full disk) follows.
        if (systemError != 0)
            reason += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemError));
        fail(reason);
    }
    // On POSIX systems, rename replaces an existing target in a single step.
    if (std::rename(QFile::encodeName(m_tempName).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        QFile::remove(m_tempName);
        fail(QStringLiteral("the finished file could not take the place of the old one"));
    }
}

} // namespace brevanta

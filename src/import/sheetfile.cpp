// Reading .xlsx, .ods, .csv and .tsv files into a table for the import
// wizards. The spreadsheets go through liborcus's import interfaces: the
// collector below keeps every cell's value with its number format and the
// sheets' names, which is all an import needs.

#include "import/sheetfile.h"

#include "core/errors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QTime>

#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace brevanta
{

namespace SheetFile
{

namespace
{

namespace ss = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;
using namespace orcus::spreadsheet; // the style interface's value types

// The view is UTF-8 and need not end with a null, so its length is passed explicitly.
QString fromView(std::string_view v)
{
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// [[noreturn]]: every caller stops at fail. readSpreadsheet rethrows AppError unchanged, so this
// message reaches the wizard as it is.
[[noreturn]] void fail(const QString &fileName, const QString &reason)
{
    throw AppError(QStringLiteral("The file \"%1\" cannot be imported: %2 Nothing was imported.")
                       .arg(shownName(fileName), reason));
}

// The number formats that show a date: the built-in ones, and a code with a
// day, month or year letter outside quotes and brackets.
bool isDateFormat(size_t id, const QString &code)
{
    // The built-in format ids listed here count as dates whatever their code says.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    // Skips text in quotes, the character after a backslash, and anything inside square brackets.
    // Only a bare d or y letter counts, so "dd/mm/yyyy" is a date while "hh:mm" and 0.00"d" are
    // not.
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('['))
            ++bracket;
        else if (c == QLatin1Char(']'))
            bracket = qMax(0, bracket - 1);
        else if (bracket == 0 && QStringLiteral("dDyY").contains(c))
            return true;
    }
    return false;
}

QString numberText(double value)
{
    // Whole finite values below 1e15 print without a fraction, so 42.0 gives "42". Everything else
    // prints with up to 15 significant digits, so 0.1 gives "0.1".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString dateText(const QDate &date, int hour, int minute, double second)
{
    // Uses the locale's short date format; the time is added only when some part of it is
    // non-zero. Fractions of a second are dropped.
    QString text = QLocale().toString(date, QLocale::ShortFormat);
    if (hour != 0 || minute != 0 || second != 0)
        text +=
            QLatin1Char(' ') + QLocale().toString(QTime(hour, minute, static_cast<int>(second)), QLocale::ShortFormat);
    return text;
}

// A number keeps its raw value and its xf index so that Factory::shown can later decide between
// number and date. Text is shown as stored.
struct Cell {
    enum Type { Text, Number } type = Text;
    QString text;
    double number = 0;
    size_t xf = 0;
};

// Collects only what date detection needs: each number format's code by id, and each cell xf's
// format id in commit order. All other style calls are ignored.
class Styles : public iface::import_styles
{
public:
    bool isDate(size_t xf) const
    {
        if (xf >= m_xfFormats.size())
            return false;
        const size_t id = m_xfFormats[xf];
        return isDateFormat(id, m_codes.value(id));
    }

    void set_number_format_identifier(size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override { m_formatCode = fromView(s); }
    size_t commit_number_format() override
    {
        // The code is cleared after commit so that a following format without a code is stored
        // with an empty one.
        m_codes.insert(m_formatId, m_formatCode);
        m_formatCode.clear();
        return m_formatId;
    }
    void set_xf_number_format(size_t index) override { m_xfFormat = index; }
    size_t commit_cell_xf() override
    {
        // The returned index is the xf's position in m_xfFormats, which is the index that cells
        // later name through set_format and that isDate looks up.
        m_xfFormats.push_back(m_xfFormat);
        m_xfFormat = 0;
        return m_xfFormats.size() - 1;
    }
    // Style xfs and differential formats are not recorded; only the pending format id is reset.
    size_t commit_cell_style_xf() override
    {
        m_xfFormat = 0;
        return 0;
    }
    size_t commit_dxf() override
    {
        m_xfFormat = 0;
        return 0;
    }

    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(ss::underline_t) override {}
    void set_font_underline_width(underline_width_t) override {}
    void set_font_underline_mode(underline_mode_t) override {}
    void set_font_underline_type(ss::underline_type_t) override {}
    void set_font_underline_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_strikethrough_style(strikethrough_style_t) override {}
    void set_strikethrough_type(strikethrough_type_t) override {}
    void set_strikethrough_width(strikethrough_width_t) override {}
    void set_strikethrough_text(strikethrough_text_t) override {}
    size_t commit_font() override { return 0; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(fill_pattern_t) override {}
    void set_fill_fg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_fill_bg_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    size_t commit_fill() override { return 0; }
    void set_border_count(size_t) override {}
    void set_border_style(border_direction_t, border_style_t) override {}
    void set_border_color(border_direction_t, color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}
    void set_border_width(border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return 0; }
    void set_number_format_count(size_t) override {}
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(hor_alignment_t) override {}
    void set_xf_vertical_alignment(ver_alignment_t) override {}
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return 0; }

private:
    QHash<size_t, QString> m_codes;
    std::vector<size_t> m_xfFormats;
    size_t m_formatId = 0;
    QString m_formatCode;
    size_t m_xfFormat = 0;
};

class Strings : public iface::import_shared_strings
{
public:
    const QString &at(size_t i) const
    {
        static const QString none;
        // An unknown index gives an empty string.
        return i < m_strings.size() ? m_strings[i] : none;
    }
    size_t append(std::string_view s) override
    {
        // append stores every string without checking for duplicates and does not enter it in
        // m_index; only add reuses an existing entry.
        m_strings.push_back(fromView(s));
        return m_strings.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        const QString text = fromView(s);
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd())
            return *it;
        m_strings.push_back(text);
        m_index.insert(text, m_strings.size() - 1);
        return m_strings.size() - 1;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments += fromView(s); }
    size_t commit_segments() override
    {
        // Rich-text runs are joined into one string and their formatting is dropped.
        m_strings.push_back(m_segments);
        m_segments.clear();
        return m_strings.size() - 1;
    }

private:
    std::vector<QString> m_strings;
    QHash<QString, size_t> m_index;
    QString m_segments;
};

class Sheet;

// A formula cell keeps the result the file cached.
class Formula : public iface::import_formula
{
public:
    // Gathers one formula cell's cached result between set_position and commit; each Sheet owns
    // one Formula that is reused for every formula cell.
    explicit Formula(Sheet &sheet) : m_sheet(sheet) {}
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_row = row;
        m_col = col;
        // Resetting here keeps one formula's result from leaking into the next. A result that is
        // never set, or set empty, leaves an empty text cell.
        m_cell = Cell();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { m_cell.text = fromView(value); }
    void set_result_value(double value) override
    {
        m_cell.type = Cell::Number;
        m_cell.number = value;
    }
    void set_result_bool(bool value) override
    {
        m_cell.text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    void set_result_empty() override {}
    void commit() override;

private:
    Sheet &m_sheet;
    ss::row_t m_row = 0;
    ss::col_t m_col = 0;
    Cell m_cell;
};

class Sheet : public iface::import_sheet
{
public:
    Sheet(QString name, const Strings &strings) : m_name(std::move(name)), m_strings(strings), m_formula(*this) {}

    const QString &name() const { return m_name; }
    // Keyed by (row, column) in a std::map, so iteration runs row by row, left to right;
    // sheetTable relies on that order to find the first and last rows.
    std::map<std::pair<int, int>, Cell> cells;

    Cell &at(ss::row_t row, ss::col_t col)
    {
        // operator[] creates an empty text cell when there is none at this position.
        Cell &c = cells[{row, col}];
        return c;
    }
    iface::import_formula *get_formula() override { return &m_formula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { at(row, col).text = fromView(s); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        at(row, col).text = m_strings.at(sindex);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        Cell &c = at(row, col);
        c.type = Cell::Number;
        c.number = value;
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        at(row, col).text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        // A date-time cell becomes its display text at once and is never treated as a number.
        at(row, col).text = dateText(QDate(year, month, day), hour, minute, second);
    }
    void set_format(ss::row_t row, ss::col_t col, size_t xf_index) override { at(row, col).xf = xf_index; }
    void set_format(ss::row_t rowStart, ss::col_t colStart, ss::row_t rowEnd, ss::col_t colEnd,
                    size_t xf_index) override
    {
        // Ranges only style cells that hold values (those of the rows in range).
        for (auto it = cells.lower_bound({rowStart, 0}); it != cells.end() && it->first.first <= rowEnd; ++it)
            if (it->first.second >= colStart && it->first.second <= colEnd)
                it->second.xf = xf_index;
    }
    void fill_down_cells(ss::row_t srcRow, ss::col_t srcCol, ss::row_t rangeSize) override
    {
        // The source is copied by value before the loop, because at() can insert into the map. A
        // missing source cell is created empty and copied as such.
        const Cell source = at(srcRow, srcCol);
        for (ss::row_t r = 1; r <= rangeSize; ++r)
            at(srcRow + r, srcCol) = source;
    }
    ss::range_size_t get_sheet_size() const override
    {
        // The reader is always given this fixed size, whatever the file holds.
        ss::range_size_t size;
        size.rows = 1048576;
        size.columns = 16384;
        return size;
    }

private:
    QString m_name;
    const Strings &m_strings;
    Formula m_formula;
};

void Formula::commit()
{
    m_sheet.at(m_row, m_col) = m_cell;
}

class Globals : public iface::import_global_settings
{
public:
    // Default origin for serial dates until the file sets its own; Factory::shown adds whole days
    // to it.
    QDate origin{1899, 12, 30};
    void set_origin_date(int year, int month, int day) override { origin = QDate(year, month, day); }
    void set_default_formula_grammar(ss::formula_grammar_t) override {}
    ss::formula_grammar_t get_default_formula_grammar() const override { return ss::formula_grammar_t::xlsx; }
    void set_character_set(orcus::character_set_t) override {}
};

// Cell addresses in A1 notation ("B12", "$B$12"; a sheet name before "!" is ignored).
class References : public iface::import_reference_resolver
{
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        // The sheet index of every resolved address stays 0.
        ss::src_address_t a{0, 0, 0};
        const size_t bang = address.rfind('!');
        if (bang != std::string_view::npos)
            address.remove_prefix(bang + 1);
        int column = 0, row = 0;
        // Letters build the column in base 26 and digits build the row; "$" and anything else is
        // skipped. "$B$12" gives column 2 and row 12, stored 0-based as 1 and 11; a missing part
        // becomes 0 through qMax.
        for (const char c : address) {
            if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else if (c >= 'a' && c <= 'z')
                column = column * 26 + (c - 'a' + 1);
            else if (c >= '0' && c <= '9')
                row = row * 10 + (c - '0');
        }
        a.row = qMax(0, row - 1);
        a.column = qMax(0, column - 1);
        return a;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        ss::src_range_t r;
        r.first = resolve_address(range.substr(0, colon));
        // A range with no colon covers the single cell.
        r.last = colon == std::string_view::npos ? r.first : resolve_address(range.substr(colon + 1));
        return r;
    }
};

// orcus reads the file into this factory, which owns every collector. Sheets are kept in the order
// the file declares them, and shown() turns a collected cell into the text the import uses.
class Factory : public iface::import_factory
{
public:
    std::vector<std::unique_ptr<Sheet>> sheets;
    Styles styles;
    Strings strings;
    Globals globals;
    References references;

    iface::import_reference_resolver *get_reference_resolver(ss::formula_ref_context_t) override { return &references; }
    iface::import_global_settings *get_global_settings() override { return &globals; }
    iface::import_shared_strings *get_shared_strings() override { return &strings; }
    iface::import_styles *get_styles() override { return &styles; }
    iface::import_sheet *append_sheet(ss::sheet_t, std::string_view name) override
    {
        sheets.push_back(std::make_unique<Sheet>(fromView(name), strings));
        return sheets.back().get();
    }
    iface::import_sheet *get_sheet(std::string_view name) override
    {
        for (auto &sheet : sheets)
            if (sheet->name() == fromView(name))
                return sheet.get();
        return nullptr;
    }
    iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < sheets.size() ? sheets[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    }
    void finalize() override {}

    // Text cells are returned as stored. Numbers with a date format become a date counted from the
    // origin, and all other numbers become plain number text.
    QString shown(const Cell &cell) const
    {
        if (cell.type == Cell::Text)
            return cell.text;
        if (styles.isDate(cell.xf)) {
            // The whole part counts days and the fraction is the time of day in seconds. With the
            // default origin, 1.5 gives 1899-12-31 plus 43200 s, which is 12:00.
            const double days = std::floor(cell.number);
            const double secs = std::round((cell.number - days) * 86400.0);
            const int s = static_cast<int>(secs);
            return dateText(globals.origin.addDays(static_cast<qint64>(days)), s / 3600, s / 60 % 60, s % 60);
        }
        return numberText(cell.number);
    }
};

QString columnLetters(int column)
{
    QString letters;
    // Bijective base 26 on a 0-based column: 0 gives "A", 25 gives "Z", 26 gives "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// The rows of one sheet: from its first row with a value, each as wide as the heading row.
PasteText::Table sheetTable(const Factory &factory, const Sheet &sheet, const QString &fileName)
{
    PasteText::Table table;
    // The first pass ignores cells that show as empty. firstRow is the first row holding a value,
    // lastRow the last, and headingEnd one past the rightmost filled cell of firstRow, so blank
    // rows above the headings are dropped.
    int firstRow = -1, lastRow = -1, headingEnd = 0;
    for (const auto &[pos, cell] : sheet.cells) {
        if (factory.shown(cell).isEmpty())
            continue;
        if (firstRow < 0)
            firstRow = pos.first;
        lastRow = pos.first;
        if (pos.first == firstRow)
            headingEnd = qMax(headingEnd, pos.second + 1);
    }
    if (firstRow < 0)
        fail(fileName, QStringLiteral("the sheet \"%1\" is empty.").arg(sheet.name()));
    // Every row between firstRow and lastRow is kept, even a blank one, and each is padded with
    // empty strings to the heading width.
    table.rows.resize(lastRow - firstRow + 1);
    for (QStringList &row : table.rows)
        row.resize(headingEnd);
    for (const auto &[pos, cell] : sheet.cells) {
        if (pos.first < firstRow)
            continue;
        QString text = factory.shown(cell);
        if (text.isEmpty())
            continue;
        // Any value right of the heading row stops the whole read. A value in 0-based column 5
        // with headingEnd 3 is reported as column F, right of column C.
        if (pos.second >= headingEnd)
            fail(fileName, QStringLiteral("row %1 of the sheet \"%2\" has a value in column %3, right of the last "
                                          "heading (column %4). Give that column a heading or remove the value.")
                               .arg(pos.first + 1)
                               .arg(sheet.name(), columnLetters(pos.second), columnLetters(headingEnd - 1)));
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
            // "\r\n" is replaced first so that the pair becomes one space, not two; the flag
            // matches what parseTable reports for pasted text.
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            table.lineBreaksInCells = true;
        }
        table.rows[pos.first - firstRow][pos.second] = text;
    }
    return table;
}

bool looksEncrypted(const QByteArray &bytes)
{
    // An encrypted workbook is a compound file holding the stream "EncryptionInfo".
    static const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    return bytes.contains(name);
}

// An encrypted OpenDocument file says so in its manifest, which is usually
// compressed inside the package.
bool odsLooksEncrypted(const QByteArray &bytes)
{
    try {
        orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size()));
        orcus::zip_archive archive(&stream);
        archive.load();
        std::vector<unsigned char> manifest;
        // A package without a manifest counts as not encrypted.
        if (!archive.read_file_entry("META-INF/manifest.xml", manifest))
            return false;
        const std::string_view text(reinterpret_cast<const char *>(manifest.data()), manifest.size());
        return text.find("encryption-data") != std::string_view::npos;
    } catch (const std::exception &) {
        return false; // not a readable package: the reader says so
    }
}

std::optional<Result> readSpreadsheet(const QString &fileName, const QByteArray &bytes, const SheetChooser &choose)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    // Files that begin with this eight-byte signature are never parsed. They fail either as
    // encrypted or as an old workbook, and both branches throw.
    if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) {
        if (looksEncrypted(bytes))
            fail(fileName, QStringLiteral("it is encrypted (protected with a password). Save it without a password "
                                          "and open it again."));
        fail(fileName, QStringLiteral("it is an old Excel 97-2003 workbook. Save it as .xlsx or .ods and open it "
                                      "again."));
    }
    Factory factory;
    try {
        orcus::format_t format = orcus::format_t::unknown;
        // Only files that start with this four-byte prefix reach format detection. All others stay
        // unknown and fail as not a spreadsheet.
        if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
            format = orcus::detect(data, size);
        if (format == orcus::format_t::xlsx) {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(std::string_view(bytes.constData(), size));
        } else if (format == orcus::format_t::ods) {
            if (odsLooksEncrypted(bytes))
                fail(fileName, QStringLiteral("it is encrypted (protected with a password). Save it without a "
                                              "password and open it again."));
            orcus::orcus_ods filter(&factory);
            filter.read_stream(std::string_view(bytes.constData(), size));
        } else {
            fail(fileName, QStringLiteral("it is not a spreadsheet (an .xlsx or .ods workbook)."));
        }
    } catch (const AppError &) {
        // AppErrors raised by fail inside the try pass through unchanged. Any other exception from
        // orcus is wrapped with its what() text.
        throw;
    } catch (const std::exception &e) {
        fail(fileName, QStringLiteral("it is not a readable spreadsheet (%1).").arg(QString::fromUtf8(e.what())));
    }
    if (factory.sheets.empty())
        fail(fileName, QStringLiteral("it holds no sheet."));
    int index = 0;
    // The chooser is asked only when there are several sheets. Without a chooser the first sheet
    // is used, and an index outside the list, such as a cancel, returns no result.
    if (factory.sheets.size() > 1) {
        QStringList names;
        for (const auto &sheet : factory.sheets)
            names << sheet->name();
        index = choose ? choose(names) : 0;
        if (index < 0 || index >= names.size())
            return std::nullopt;
    }
    const Sheet &sheet = *factory.sheets[static_cast<size_t>(index)];
    Result result;
    result.sheet = sheet.name();
    result.table = sheetTable(factory, sheet, fileName);
    return result;
}

} // namespace

QString encodingName(Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

bool isOpenable(const QString &fileName)
{
    // Judges by the suffix alone, in any letter case.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QLatin1String("xlsx") || suffix == QLatin1String("ods") || suffix == QLatin1String("csv") ||
           suffix == QLatin1String("tsv");
}

QString openFilter()
{
    return QStringLiteral("Spreadsheets and text tables (*.xlsx *.ods *.csv *.tsv)|*.xlsx;*.ods;*.csv;*.tsv");
}

std::optional<Result> read(const QString &fileName, const SheetChooser &chooseSheet,
                           const std::optional<CsvOptions> &csv)
{
    QFile file(fileName);
    // A file that cannot be opened throws with the system's reason. The following steps read the
    // whole file into memory before anything is parsed.
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("The file \"%1\" cannot be opened: %2. Nothing was imported.")
                           .arg(shownName(fileName), file.errorString()));
    QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const bool text = suffix == QLatin1String("csv") || suffix == QLatin1String("tsv");
    // A .csv or .tsv suffix sends the bytes to readText, with a flag marking tab-separated input
    // and the options passed on. Every other file goes to readSpreadsheet, which decides by the
    // file's content.
    if (!text)
        return readSpreadsheet(fileName, bytes, chooseSheet);
    return readText(fileName, std::move(bytes), suffix == QLatin1String("tsv"), csv);
}

} // namespace SheetFile

} // namespace brevanta

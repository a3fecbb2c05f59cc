/*
 * Lays out label pages for the report machinery: each given dataset row becomes one label, filling
 * slots row by row after the slots the start position leaves free. LabelOptions loads and saves
 * the sheet, code symbology and field choice per kind, and the LabelLayout constructor throws if
 * the options or fields are unusable, so pages are only built from checked options. page() picks a
 * page's labels and addLabel draws each one: the code square on the left, then text lines sized
 * with LabelMetrics and fitLine, which measure with a raw font's design advances.
 */
#include "labels/labellayout.h"

#include "core/errors.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"

#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <map>

namespace brevanta
{

namespace
{

// Looked up by labelKind in order; a kind not listed here gets nullptr.
constexpr LabelKindSpec kKinds[] = {
    {Kind::Strain, "Strain", "STRAINS", "STRAINNO", "NAME", "speciesname", "GENOTYPE"},
    {Kind::Plasmid, "Plasmid", "PLASMID", "PLASMIDNO", "NAME", "SELMARKER", "locationname"},
    {Kind::Oligo, "Oligo", "OLIGO", "OLIGONO", "NAME", "SEQUENCE", "locationname"},
    {Kind::Antibody, "Antibody", "ANTIBODY", "ABNUMBER", "ABNAME", "SPECIFICITY", "locationname"},
    {Kind::Inventory, "Inventory", "INVENTORY", "INVENTORYNO", "NAME", "COMPANY", "LocationName"},
};

const QString kSection = QStringLiteral("Labels");
const QChar kCut(0x2026); // "…", the mark of a text cut to fit

// The report holder's part of a label layout: its title.
const ReportTemplate &labelTemplate()
{
    static const ReportTemplate t = [] {
        ReportTemplate tmpl;
        tmpl.name = QStringLiteral("Labels");
        tmpl.title = QStringLiteral("Labels");
        return tmpl;
    }();
    return t;
}

// Text measured as the pages draw it: a raw font's design advances, which
// scale with the size, so one size measures them all.
class LabelMetrics
{
public:
    // One instance per weight, each built on first use.
    static const LabelMetrics &of(bool bold)
    {
        static const LabelMetrics regular(false), heavy(true);
        return bold ? heavy : regular;
    }
    // Millimetres at pt points.
    double width(const QString &text, double pt) const
    {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
        double px = 0;
        for (const QPointF &a : m_raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
            px += a.x();
        return px * mmPerPx(pt);
    }
    double ascent(double pt) const { return m_raw.ascent() * mmPerPx(pt); }
    double descent(double pt) const { return m_raw.descent() * mmPerPx(pt); }
    double lineHeight(double pt) const { return (m_raw.ascent() + m_raw.descent()) * 1.08 * mmPerPx(pt); }

private:
    // At 9 pt one reference pixel is 9 / 72 * 25.4 / 200 = 0.015875 mm; design advances make
    // widths scale linearly with pt.
    static constexpr double kRefPx = 200;
    explicit LabelMetrics(bool bold)
    {
        TextStyle style;
        style.bold = bold;
        m_raw = QRawFont::fromFont(reportFont(style));
        m_raw.setPixelSize(kRefPx);
    }
    // A font of pt points is pt / 72 inches high.
    static double mmPerPx(double pt) { return pt / 72.0 * 25.4 / kRefPx; }
    QRawFont m_raw;
};

// The largest size up to pt at which text fits width; the text cut with "…"
// at the smallest size when none does.
std::pair<QString, double> fitLine(const QString &text, bool bold, double pt, double width)
{
    const LabelMetrics &m = LabelMetrics::of(bold);
    const double w = m.width(text, pt);
    if (w <= width)
        return {text, pt};
    // Scales the size by the overflow: 30 mm of text at 9 pt in 20 mm gives 9 * 20 / 30 * 0.999 =
    // 5.994 pt; the 0.999 keeps rounding from leaving the scaled text a hair too wide.
    const double shrunk = pt * width / w * 0.999;
    if (shrunk >= LabelLayout::kMinPoints)
        return {text, shrunk};
    const double small = LabelLayout::kMinPoints;
    // The longest head that fits with the mark.
    int lo = 0, hi = static_cast<int>(text.size());
    // mid rounds up, so lo = mid always moves and the loop ends with the longest head that fits
    // with the mark; length 0 is never measured here, hence the check below.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (m.width(text.left(mid) + kCut, small) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    QString head = text.left(lo);
    // Keeps the cut from splitting a surrogate pair.
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    head = head.trimmed() + kCut;
    if (m.width(head, small) > width)
        head.clear(); // not even the mark fits
    return {head, small};
}

QString oneLine(QString text)
{
    // CRLF is replaced first so it becomes one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

const LabelKindSpec *labelKind(Kind kind)
{
    for (const LabelKindSpec &k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QString LabelOptions::problem() const
{
    const QString sheetProblem = sheet.problem();
    if (!sheetProblem.isEmpty())
        return sheetProblem;
    // The start position is checked only for sheets; a roll never uses it, as m_offset stays 0 for
    // it.
    if (!sheet.roll && (startRow < 1 || startRow > sheet.rows || startColumn < 1 || startColumn > sheet.columns))
        return QStringLiteral("The first label must be on the sheet: row 1 to %1, column 1 to %2.")
            .arg(sheet.rows)
            .arg(sheet.columns);
    return {};
}

LabelOptions LabelOptions::load(const SettingsFile &file, Kind kind)
{
    LabelOptions o;
    o.sheet = LabelSheet::load(file);
    o.symbology = symbologyFromKey(file.readStr(kSection, QStringLiteral("Code")));
    const LabelKindSpec *spec = labelKind(kind);
    const QString key = QLatin1String(spec ? spec->caption : "") + QStringLiteral("Fields");
    // A stored key wins even if it lists no fields; empty items are dropped and at most two are
    // kept.
    if (file.contains(kSection, key))
        o.fields = file.readStr(kSection, key).split(QLatin1Char(','), Qt::SkipEmptyParts).mid(0, 2);
    else if (spec)
        o.fields = {QLatin1String(spec->field1), QLatin1String(spec->field2)};
    return o;
}

void LabelOptions::save(SettingsFile &file, Kind kind) const
{
    // The sheet writes its own entries first; the code and this kind's fields follow in a second
    // write, comma-joined as load splits them.
    sheet.save(file);
    const LabelKindSpec *spec = labelKind(kind);
    file.writeMany({{kSection, QStringLiteral("Code"), symbologyKey(symbology)},
                    {kSection, QLatin1String(spec ? spec->caption : "") + QStringLiteral("Fields"),
                     fields.join(QLatin1Char(','))}});
}

LabelLayout::LabelLayout(Kind kind, const ClientDataset &dataset, std::vector<int> rows, LabelOptions options)
    : ReportLayout(labelTemplate(), dataset, {}), m_kind(kind), m_spec(*labelKind(kind)), m_data(dataset),
      m_rows(std::move(rows)), m_options(std::move(options))
{
    // Checking here means labelsPerPage is at least 1 for every later division and modulo.
    const QString problem = m_options.problem();
    if (!problem.isEmpty())
        throw AppError(problem);
    if (!m_options.sheet.roll)
        m_offset = (m_options.startRow - 1) * m_options.sheet.columns + (m_options.startColumn - 1);
    m_numberField = m_data.fieldIndex(QLatin1String(m_spec.numberField));
    m_nameField = m_data.fieldIndex(QLatin1String(m_spec.nameField));
    if (kind == Kind::Strain)
        m_speciesField = m_data.fieldIndex(QStringLiteral("SPECIESID"));
    // Fields are resolved to columns once; an unknown name throws instead of printing empty lines.
    for (const QString &f : m_options.fields) {
        const int i = m_data.fieldIndex(f);
        if (i < 0)
            throw AppError(QStringLiteral("The labels cannot show the field \"%1\": the %2 list has no such field.")
                               .arg(f, QString(QLatin1String(m_spec.caption)).toLower()));
        m_fields.push_back(i);
    }
}

int LabelLayout::pageCount() const
{
    const int perPage = m_options.sheet.labelsPerPage();
    // Ceiling of used slots over slots per page, never below one: 65 per page, offset 7 and 100
    // labels give (7 + 100 + 64) / 65 = 2 pages.
    return std::max(1, (m_offset + labelCount() + perPage - 1) / perPage);
}

int LabelLayout::pageOfLabel(int label) const
{
    // Label 60 with offset 7 on 65 slots is slot 67: page 1, and slot 2 of it in labelRect.
    return (m_offset + label) / m_options.sheet.labelsPerPage();
}

QRectF LabelLayout::labelRect(int label) const
{
    return m_options.sheet.slot((m_offset + label) % m_options.sheet.labelsPerPage());
}

std::optional<LabelCode> LabelLayout::code(int label) const
{
    const int row = m_rows[static_cast<size_t>(label)];
    if (m_numberField < 0 || m_data.isNull(row, m_numberField))
        return std::nullopt;
    LabelCode c;
    c.kind = m_kind;
    c.number = m_data.intValue(row, m_numberField);
    // A strain's code also needs its species; without one the label gets no code.
    if (m_kind == Kind::Strain) {
        if (m_speciesField < 0 || m_data.isNull(row, m_speciesField))
            return std::nullopt;
        c.speciesId = m_data.intValue(row, m_speciesField);
    }
    return c;
}

int LabelLayout::labelsWithoutCode() const
{
    int n = 0;
    for (int i = 0; i < labelCount(); ++i)
        n += code(i) ? 0 : 1;
    return n;
}

Page LabelLayout::page(int index) const
{
    Page page;
    page.index = index;
    page.size = pageSize();
    const int perPage = m_options.sheet.labelsPerPage();
    const int firstSlot = index * perPage;
    // Starting at m_offset leaves the first page's used slots empty; the loop stops early once
    // labels run out.
    for (int slot = std::max(firstSlot, m_offset); slot < firstSlot + perPage; ++slot) {
        const int label = slot - m_offset;
        if (label >= labelCount())
            break;
        addLabel(page, label, slot - firstSlot);
    }
    return page;
}

void LabelLayout::addLabel(Page &page, int label, int onPage) const
{
    const QRectF rect = labelRect(label);
    const int row = m_rows[static_cast<size_t>(label)];
    // 6% of the shorter side, kept within 0.4 to 1.5 mm: a 25.4 x 10 mm label gets 0.6 mm, leaving
    // 24.2 x 8.8 mm inside.
    const double pad = std::clamp(std::min(rect.width(), rect.height()) * 0.06, 0.4, 1.5);
    const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);

    // The code: a square at the left, as high as the label allows.
    QRectF text = inner;
    const std::optional<LabelCode> c = code(label);
    if (c) {
        // At most half the inner width: for 24.2 x 8.8 mm the side is 8.8, and the text starts 9.4
        // mm right of the inner left edge and is 14.8 mm wide.
        const double side = std::min(inner.height(), inner.width() * 0.5);
        encodeBarcode(c->text(), m_options.symbology)
            .place(inner.left(), inner.top() + (inner.height() - side) / 2, side, page.fills);
        text.setLeft(inner.left() + side + pad);
    }

    // The lines: kind and number, name, the chosen fields (empty ones left out).
    struct Line {
        QString text;
        bool bold;
    };
    std::vector<Line> lines;
    // Without a code the dataset's text is shown, as for a strain with a number but no species.
    const QString number =
        c ? QString::number(c->number)
          : (m_numberField >= 0 && !m_data.isNull(row, m_numberField) ? m_data.text(row, m_numberField)
                                                                      : QStringLiteral("(no number)"));
    lines.push_back({QLatin1String(m_spec.caption) + QLatin1Char(' ') + number, true});
    if (m_nameField >= 0)
        lines.push_back({oneLine(m_data.text(row, m_nameField)), false});
    for (int f : m_fields)
        lines.push_back({oneLine(m_data.text(row, f)), false});
    // Only trailing empty lines go, and the first line always stays; empty lines between others
    // keep their place.
    while (lines.size() > 1 && lines.back().text.isEmpty())
        lines.pop_back();

    // One size for all lines that lets them fit the height; lines that do not
    // fit even at the smallest size are left out and the last one shown ends in "…".
    const LabelMetrics &plain = LabelMetrics::of(false);
    const double perLinePt = plain.lineHeight(1);
    // The height shared equally by all lines at the 1-pt line height, capped at kMaxPoints.
    double pt = std::min(kMaxPoints, text.height() / (perLinePt * static_cast<double>(lines.size())));
    if (pt < kMinPoints) {
        // Lines that fit at kMinPoints, at least one; extra lines are dropped, the last kept one
        // gets the mark and the size is recomputed.
        const size_t fit = static_cast<size_t>(std::max(1.0, std::floor(text.height() / (perLinePt * kMinPoints))));
        if (fit < lines.size()) {
            lines.resize(fit);
            lines.back().text += kCut;
        }
        pt = std::min(kMaxPoints, text.height() / (perLinePt * static_cast<double>(lines.size())));
    }
    // Only possible with one line left; the code is already in page.fills, so such a label shows
    // its code and no text.
    if (pt < kMinPoints)
        return; // not even one line fits beside the code
    double top = text.top();
    int column = 0;
    for (const Line &line : lines) {
        // fitLine may shrink or cut a wide line, but the step down uses the shared pt so lines
        // keep one pitch.
        const auto [shown, size] = fitLine(line.text, line.bold, pt, text.width());
        const LabelMetrics &m = LabelMetrics::of(line.bold);
        const double height = plain.lineHeight(pt);
        PageText t;
        t.style.pointSize = size;
        t.style.bold = line.bold;
        t.band = Band::Data;
        t.record = onPage;
        t.column = column++;
        // The line's box: the label's text area across, ascent to descent of its size down.
        const double baseline = top + (height - (m.ascent(size) + m.descent(size))) / 2 + m.ascent(size);
        t.box = QRectF(text.left(), baseline - m.ascent(size), text.width(), m.ascent(size) + m.descent(size));
        // A line cut to nothing still adds its text entry, with a box but no drawn line.
        if (!shown.isEmpty())
            t.lines.push_back({shown, text.left(), baseline, m.width(shown, size), 0});
        page.texts.push_back(std::move(t));
        top += height;
    }
}

} // namespace brevanta

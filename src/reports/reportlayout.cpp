/*
 * Lays out report pages in millimetres from a template and dataset rows, measuring text on a fixed
 * 720 dpi off-screen image so widths do not depend on the screen. ReportLayout resolves each box's
 * field once, works out how many data bands fit on a page, and page(index) builds a Page from the
 * header, the data bands for that page's slice of rows, and the footer, each through addBand.
 * addBand fills box texts from the dataset or the box's fixed text, and fitText wraps them into
 * the box, ending with an ellipsis when text is cut. Font measurements are cached per size, weight
 * and slant.
 */
#include "reports/reportlayout.h"

#include "data/clientdataset.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace brevanta
{

namespace
{

// Text is measured on a 720 dpi device without hinting, so widths scale
// exactly to every other resolution.
constexpr double kMeasureDpi = 720;
constexpr double kMmPerInch = 25.4;

// At 720 dpi, 720 px make 25.4 mm, so 1 mm is about 28.35 px.
double toMm(double px)
{
    return px * kMmPerInch / kMeasureDpi;
}
double toPx(double mm)
{
    return mm * kMeasureDpi / kMmPerInch;
}

const QPaintDevice *measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 720 / 0.0254 gives about 28346 dots per metre, the unit QImage takes.
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        return image;
    }();
    return &device;
}

struct Measure {
    QFont font;
    QFontMetricsF metrics;
    double lineHeight; // mm
    double ascent;     // mm
};

const Measure &measure(const TextStyle &style)
{
    // The cache lives for the program, so the returned reference stays valid; a style is measured
    // only the first time it is seen.
    static std::map<std::tuple<double, bool, bool>, std::unique_ptr<Measure>> cache;
    auto &slot = cache[{style.pointSize, style.bold, style.italic}];
    if (!slot) {
        QFont font = reportFont(style);
        QFontMetricsF metrics(font, const_cast<QPaintDevice *>(measureDevice()));
        slot.reset(new Measure{font, metrics, toMm(metrics.lineSpacing()), toMm(metrics.ascent())});
    }
    return *slot;
}

} // namespace

QFont reportFont(const TextStyle &style)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Hinting and kerning are off so that widths measured at 720 dpi scale in proportion to any
    // output device.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double lineHeightMm(const TextStyle &style)
{
    return measure(style).lineHeight;
}

QString normalizedText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    // "\r\n" is replaced first so it becomes one break, not two; lone '\r' follows.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

std::vector<TextLine> fitText(const QString &text, const TextStyle &style, const QRectF &box, bool *cut)
{
    std::vector<TextLine> lines;
    if (cut)
        *cut = false;
    if (text.isEmpty())
        return lines;
    const Measure &m = measure(style);
    // The 0.01 mm tolerance lets a box 9.999 mm high still hold two 5 mm lines after
    // floating-point drift.
    const int maxLines = static_cast<int>(std::floor((box.height() + 0.01) / m.lineHeight));
    if (maxLines <= 0) {
        // With no room for a line, the text counts as cut only when it has non-blank content.
        if (cut)
            *cut = !text.trimmed().isEmpty();
        return lines;
    }
    const double widthPx = toPx(box.width());
    // Each baseline is top + i * lineHeight + ascent; joinBefore records what separated this line
    // from the previous one (newline, space, or 0 for a break inside a word) and start is its
    // offset in the normalised text.
    auto add = [&](const QString &line, double advancePx, char16_t joinBefore, int start) {
        const int i = static_cast<int>(lines.size());
        lines.push_back(
            {line, box.left(), box.top() + i * m.lineHeight + m.ascent, toMm(advancePx), joinBefore, start});
    };

    const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    // A single line that fits skips QTextLayout entirely.
    if (!breaks) {
        const double advance = m.metrics.horizontalAdvance(text);
        if (advance <= widthPx) {
            add(text, advance, 0, 0);
            return lines;
        }
    }
    QString t = normalizedText(text);
    // QTextLayout treats LineSeparator as a forced break inside one paragraph.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(t, m.font, const_cast<QPaintDevice *>(measureDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    char16_t join = 0;
    int end = 0;
    while (static_cast<int>(lines.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(widthPx);
        QString part = t.mid(line.textStart(), line.textLength());
        end = line.textStart() + line.textLength();
        // What ended this line becomes the next line's join, before trailing whitespace is
        // chopped.
        const char16_t next = part.endsWith(QChar::LineSeparator)        ? u'\n'
                              : !part.isEmpty() && part.back().isSpace() ? u' '
                                                                         : 0;
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        add(part, m.metrics.horizontalAdvance(part), join, line.textStart());
        join = next;
    }
    layout.endLayout();
    // More text than lines: the last line shows the cut.
    if (!lines.empty() && !t.mid(end).trimmed().isEmpty()) {
        static const QString ellipsis(QChar(0x2026));
        TextLine &last = lines.back();
        QString part = last.text;
        // Characters are dropped until text plus ellipsis fit; trailing spaces then go so the
        // ellipsis follows a word directly.
        while (!part.isEmpty() && m.metrics.horizontalAdvance(part + ellipsis) > widthPx)
            part.chop(1);
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        last.text = part + ellipsis;
        last.width = toMm(m.metrics.horizontalAdvance(last.text));
        if (cut)
            *cut = true;
    }
    return lines;
}

ReportLayout::ReportLayout(const ReportTemplate &tmpl, const ClientDataset &dataset, std::vector<int> rows)
    : m_tmpl(tmpl), m_dataset(dataset), m_rows(std::move(rows))
{
    // -1 marks a fixed-text box or a field the dataset lacks; addBand then leaves a field box
    // empty.
    for (const TemplateBox &b : m_tmpl.boxes)
        m_fieldIndex.push_back(b.field.isEmpty() ? -1 : m_dataset.fieldIndex(b.field));
    if (!m_tmpl.pagePerRecord && m_tmpl.bandHeight > 0) {
        const double room = m_tmpl.printableHeight() - m_tmpl.headerHeight - m_tmpl.footerHeight;
        // Example: 250 mm of room and 12 mm bands give floor(250.001 / 12) = 20 per page; the
        // 0.001 keeps exact multiples such as 240 / 12 at 20, and at least one band always fits.
        m_perPage = std::max(1, static_cast<int>(std::floor((room + 0.001) / m_tmpl.bandHeight)));
    }
}

QPageLayout ReportLayout::pageLayout() const
{
    const QSizeF mm = pageSize();
    auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    // Sizes within 0.5 mm of A4 are given as the named A4 size.
    if (near(mm.width(), 210) && near(mm.height(), 297))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (near(mm.width(), 297) && near(mm.height(), 210))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
    // A page wider than high is the portrait size turned.
    const bool wide = mm.width() > mm.height();
    // QPageSize takes the portrait dimensions, so 279 x 216 becomes 216 x 279 in landscape.
    const QSizeF portrait = wide ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

int ReportLayout::pageCount() const
{
    const int n = recordCount();
    // Ceiling division with a floor of one page: 45 records at 20 per page give 3 pages, and no
    // records give 1.
    return std::max(1, (n + m_perPage - 1) / m_perPage);
}

void ReportLayout::addBand(Page &page, Band band, double top, int record, int row) const
{
    const double left = ReportTemplate::kMargin;
    const double right = left + m_tmpl.printableWidth();
    int column = 0;
    for (size_t i = 0; i < m_tmpl.boxes.size(); ++i) {
        const TemplateBox &b = m_tmpl.boxes[i];
        if (b.band != band)
            continue;
        PageText t;
        // A box reaching past the right margin (the inventory's last column) ends at it.
        t.box = QRectF(left + b.x, top + b.y, std::min(b.width, m_tmpl.printableWidth() - b.x), b.height);
        t.style = b.style;
        t.band = band;
        // Data texts carry the record's index within the page; header and footer texts get -1;
        // column counts only the boxes of this band.
        t.record = band == Band::Data ? record : -1;
        t.column = column++;
        t.fixed = b.field.isEmpty();
        if (!b.field.isEmpty()) {
            const int f = m_fieldIndex[i];
            // A row of -1, as in the header of a page that is not per record, leaves field boxes
            // empty.
            if (row >= 0 && f >= 0)
                t.text = normalizedText(m_dataset.text(row, f));
        } else {
            t.text = normalizedText(b.text);
        }
        t.lines = fitText(t.text, b.style, t.box, &t.cut);
        page.texts.push_back(std::move(t));
    }
    for (const TemplateLine &l : m_tmpl.lines)
        if (l.band == band)
            page.lines.push_back({QLineF(left, top + l.y, right, top + l.y)});
}

Page ReportLayout::page(int index) const
{
    Page page;
    page.index = index;
    page.size = pageSize();
    const double top = ReportTemplate::kMargin;
    // Page 2 at 20 per page covers records 40 to 59, cut at the record count.
    const int first = index * m_perPage;
    const int last = std::min(recordCount(), first + m_perPage);
    // A page of its own record fills the header's fields too.
    const int pageRow = m_tmpl.pagePerRecord && first < recordCount() ? m_rows[static_cast<size_t>(first)] : -1;
    page.records = std::max(0, last - first);

    addBand(page, Band::Header, top, -1, pageRow);
    double y = top + m_tmpl.headerHeight;
    if (m_tmpl.bandHeight > 0) {
        for (int r = first; r < last; ++r) {
            addBand(page, Band::Data, y, r - first, m_rows[static_cast<size_t>(r)]);
            y += m_tmpl.bandHeight;
        }
    }
    // The footer is anchored to the bottom of the printable area however many bands the page has.
    addBand(page, Band::Footer, top + m_tmpl.printableHeight() - m_tmpl.footerHeight, -1, pageRow);
    return page;
}

} // namespace brevanta

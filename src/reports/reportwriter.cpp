/*
 * Holds the pieces every report output shares: an error for a file that cannot be written, a
 * parser for page-selection text, the loop that feeds selected pages to a writer, and the painter
 * of one laid-out page. writeReport counts the selected pages first so progress can show a total.
 * It then calls begin, writePage for each selected page in order, and finish. A cancelled step
 * throws before finish is reached. paintPage turns millimetre geometry into device pixels and
 * draws fills, then lines, then texts.
 */
#include "reports/reportwriter.h"

#include "core/logging.h"
#include "reports/reportlayout.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>

namespace brevanta
{

AppError cannotWrite(const QString &fileName, const QString &why)
{
    // The path is shown with the platform's separators, and a non-empty reason follows on its own
    // line.
    QString text = QStringLiteral("The file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(fileName));
    if (!why.isEmpty())
        text += QLatin1Char('\n') + why;
    qCDebug(lcReport).noquote() << text;
    return AppError(text);
}

// Each comma-separated part is a number or a range "a-b", with spaces allowed, so "1-3, 5" gives
// 1, 2, 3, 5. Any part that fails the pattern or the bounds makes the whole result empty with ok
// false. Because an empty list includes every page, callers must look at ok to tell failure from
// "all".
PageSelection PageSelection::parse(const QString &text, bool *ok)
{
    PageSelection selection;
    bool good = true;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    static const QRegularExpression range(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+))?\\s*$"));
    for (const QString &part : parts) {
        const QRegularExpressionMatch m = range.match(part);
        if (!m.hasMatch()) {
            good = false;
            break;
        }
        // Digits too large for int make toInt return 0, so such a part fails the from < 1 or to <
        // from test below.
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        // Pages start at 1, a range may not run backwards, and one part spans at most a million
        // pages. Repeated numbers such as "2,2" are appended twice, which includes() does not
        // mind.
        if (from < 1 || to < from || to - from > 1000000) {
            good = false;
            break;
        }
        for (int n = from; n <= to; ++n)
            selection.pages << n;
    }
    // Text of only commas or blanks leaves no parts after SkipEmptyParts and counts as invalid.
    if (parts.isEmpty())
        good = false;
    if (ok)
        *ok = good;
    if (!good)
        selection.pages.clear();
    return selection;
}

int writeReport(const ReportLayout &report, ReportWriter &writer, const PageSelection &pages,
                const std::function<void(int, int)> &progress, WorkProgress *work)
{
    const int count = report.pageCount();
    int total = 0;
    // Numbers past the last page never count, so total is only the existing pages that were
    // chosen.
    for (int i = 1; i <= count; ++i)
        total += pages.includes(i) ? 1 : 0;
    QElapsedTimer clock;
    clock.start();
    qCDebug(lcReport) << "writing" << total << "of" << count << "pages";
    writer.begin(report);
    int done = 0;
    // page() takes a 0-based index while the selection holds 1-based numbers, hence i + 1.
    for (int i = 0; i < count; ++i) {
        if (!pages.includes(i + 1))
            continue;
        writer.writePage(report.page(i));
        ++done;
        if (progress)
            progress(done, total);
        // Cancellation is checked after each page is written. Throwing here skips finish, so the
        // writer never completes its output.
        if (work && !work->step(done, total)) {
            qCDebug(lcReport) << "cancelled after" << done << "of" << total << "pages";
            throw Cancelled(QStringLiteral("The report"));
        }
    }
    writer.finish();
    // The duration is logged only when writing took at least kLongWorkMs.
    if (clock.elapsed() >= kLongWorkMs)
        qCDebug(lcReport) << "wrote" << done << "pages in" << clock.elapsed() << "ms";
    return done;
}

void paintPage(QPainter &painter, const Page &page, double dpi)
{
    // k converts millimetres to device pixels; at 300 dpi it is about 11.81, so a 10 mm box is
    // about 118 px wide.
    const double k = dpi / 25.4;
    painter.save();
    if (!page.fills.empty()) {
        // Codes are drawn crisp: smoothed edges blur the modules of a small code.
        painter.save();
        // The inner save/restore keeps this hint, the pen and the brush from reaching the lines
        // and texts drawn afterwards.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        std::vector<QRectF> rects;
        rects.reserve(page.fills.size());
        for (const QRectF &r : page.fills)
            rects.emplace_back(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
        painter.drawRects(rects.data(), static_cast<int>(rects.size()));
        painter.restore();
    }
    QPen pen(Qt::black);
    for (const PageLine &l : page.lines) {
        // Stroke widths are in millimetres like the geometry, so they are scaled by k too.
        pen.setWidthF(l.width * k);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.line.p1() * k, l.line.p2() * k));
    }
    painter.setPen(Qt::black);
    // Lines are drawn as glyph runs of a raw font at the device's size: the
    // text was measured when it was laid out, so it is not shaped again.
    const TextStyle *current = nullptr;
    QRawFont raw;
    QGlyphRun run;
    QList<QPointF> positions;
    for (const PageText &t : page.texts) {
        if (t.lines.empty())
            continue;
        // The font and raw font are rebuilt only when size, bold or italic differ from the
        // previous text; current points into page.texts, which outlives the loop.
        if (!current || current->pointSize != t.style.pointSize || current->bold != t.style.bold ||
            current->italic != t.style.italic) {
            const QFont font = reportFont(t.style);
            painter.setFont(font);
            raw = QRawFont::fromFont(font);
            // The pixel size is points times dpi over 72; a 10 pt style at 300 dpi gives about
            // 41.7 px.
            raw.setPixelSize(t.style.pointSize * dpi / 72.0);
            run.setRawFont(raw);
            current = &t.style;
        }
        for (const TextLine &line : t.lines) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(line.text);
            // A character the face lacks is drawn from another font.
            if (glyphs.contains(0u)) {
                painter.drawText(QPointF(line.x * k, line.baseline * k), line.text);
                continue;
            }
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
            // The positions list is reused across lines. Each glyph sits at the running sum of the
            // previous advances, relative to the line's origin.
            positions.resize(glyphs.size());
            double x = 0;
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                positions[i] = QPointF(x, 0);
                x += advances[i].x();
            }
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(line.x * k, line.baseline * k), run);
        }
    }
    painter.restore();
}

} // namespace brevanta

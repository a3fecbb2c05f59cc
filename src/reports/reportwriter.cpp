#include "reports/reportwriter.h"

#include "reports/reportlayout.h"

#include <QPainter>
#include <QRegularExpression>

namespace brevanta
{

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
        const int from = m.captured(1).toInt();
        const int to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (from < 1 || to < from || to - from > 1000000) {
            good = false;
            break;
        }
        for (int n = from; n <= to; ++n)
            selection.pages << n;
    }
    if (parts.isEmpty())
        good = false;
    if (ok)
        *ok = good;
    if (!good)
        selection.pages.clear();
    return selection;
}

int writeReport(const ReportLayout &report, ReportWriter &writer, const PageSelection &pages,
                const std::function<void(int, int)> &progress)
{
    const int count = report.pageCount();
    int total = 0;
    for (int i = 1; i <= count; ++i)
        total += pages.includes(i) ? 1 : 0;
    writer.begin(report);
    int done = 0;
    for (int i = 0; i < count; ++i) {
        if (!pages.includes(i + 1))
            continue;
        writer.writePage(report.page(i));
        ++done;
        if (progress)
            progress(done, total);
    }
    writer.finish();
    return done;
}

void paintPage(QPainter &painter, const Page &page, double dpi)
{
    const double k = dpi / 25.4;
    painter.save();
    QPen pen(Qt::black);
    for (const PageLine &l : page.lines) {
        pen.setWidthF(l.width * k);
        painter.setPen(pen);
        painter.drawLine(QLineF(l.line.p1() * k, l.line.p2() * k));
    }
    painter.setPen(Qt::black);
    const TextStyle *current = nullptr;
    for (const PageText &t : page.texts) {
        if (t.lines.empty())
            continue;
        if (!current || current->pointSize != t.style.pointSize || current->bold != t.style.bold ||
            current->italic != t.style.italic) {
            painter.setFont(reportFont(t.style));
            current = &t.style;
        }
        for (const TextLine &line : t.lines)
            painter.drawText(QPointF(line.x * k, line.baseline * k), line.text);
    }
    painter.restore();
}

} // namespace brevanta

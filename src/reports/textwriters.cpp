/*
 * File-based writers share FileReportWriter: begin opens the file and then calls the format's
 * start, write encodes text as UTF-8, and finish calls end before committing the file. The HTML
 * writer places each box absolutely in millimetres. The CSV writer emits one semicolon-separated
 * line per record under headings taken from the template. The text writer sets each baseline's
 * parts on a grid of characters.
 */
#include "reports/textwriters.h"

#include "core/errors.h"
#include "reports/pagerows.h"
#include "reports/reportlayout.h"
#include "reports/reporttemplate.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace brevanta
{

namespace
{

// Two decimals, e.g. 12.345 becomes "12.35mm" or "12.34mm" depending on the number's binary value.
QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString escapeHtml(const QString &s)
{
    // toHtmlEscaped leaves the apostrophe alone, so it is written as &#39; here.
    return s.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

} // namespace

void FileReportWriter::begin(const ReportLayout &report)
{
    m_file.begin();
    start(report);
}

void FileReportWriter::finish()
{
    end();
    m_file.commit();
}

void FileReportWriter::write(const QString &text)
{
    writeBytes(text.toUtf8());
}

void FileReportWriter::writeBytes(const QByteArray &bytes)
{
    m_file.put(bytes);
}

// HTML

void HtmlReportWriter::start(const ReportLayout &report)
{
    write(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
          escapeHtml(report.reportTemplate().title) +
          QStringLiteral("</title>\n<style>\n"
                         ".page { position: relative; overflow: hidden; margin: 0 0 8mm 0; "
                         "border: 1px solid #ccc; }\n"
                         ".t { position: absolute; overflow: hidden; white-space: pre-wrap; color: #000; "
                         "font-family: \"Liberation Sans\", Arial, sans-serif; }\n"
                         ".l { position: absolute; height: 0; border-top: 0.3mm solid #000; }\n"
                         "</style>\n</head>\n<body>\n"));
}

void HtmlReportWriter::writePage(const Page &page)
{
    // The element id carries the 1-based page number, e.g. index 0 gives "page1".
    QString html = QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width: %2; height: %3;\">\n")
                       .arg(page.index + 1)
                       .arg(mm(page.size.width()), mm(page.size.height()));
    for (const PageLine &l : page.lines)
        html += QStringLiteral("<div class=\"l\" style=\"left: %1; top: %2; width: %3;\"></div>\n")
                    .arg(mm(l.line.x1()), mm(l.line.y1() - l.width / 2), mm(l.line.x2() - l.line.x1()));
    for (const PageText &t : page.texts) {
        // Boxes with no laid-out lines are skipped unless cut, because a cut box still shows its
        // whole value.
        if (t.lines.empty() && !t.cut)
            continue;
        QStringList lines;
        for (const TextLine &l : t.lines)
            lines << escapeHtml(l.text);
        QString extra;
        if (t.cut) {
            // The whole value, the browser's lines clamped to the box's with "…".
            lines = QStringList{escapeHtml(t.text).replace(QLatin1Char('\n'), QStringLiteral("<br>"))};
            // The clamp is the number of laid-out lines, at least 1, so the browser shows as many
            // lines as the layout did.
            extra = QStringLiteral(" display: -webkit-box; -webkit-box-orient: vertical; -webkit-line-clamp: %1;")
                        .arg(std::max<size_t>(1, t.lines.size()));
        }
        QString style = QStringLiteral("left: %1; top: %2; width: %3; height: %4; font-size: %5pt; line-height: %6;")
                            .arg(mm(t.box.left()), mm(t.box.top()), mm(t.box.width()), mm(t.box.height()))
                            .arg(t.style.pointSize)
                            .arg(mm(lineHeightMm(t.style)));
        if (t.style.bold)
            style += QStringLiteral(" font-weight: bold;");
        if (t.style.italic)
            style += QStringLiteral(" font-style: italic;");
        style += extra;
        // The text starts with a quote that closes the style attribute and opens title. The
        // closing "\">" below then ends title, so the full value shows as a tooltip.
        const QString title = t.cut ? QStringLiteral("\" title=\"") + escapeHtml(t.text) : QString();
        html += QStringLiteral("<div class=\"t\" style=\"") + style + title + QStringLiteral("\">") +
                lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</div>\n");
    write(html);
}

void HtmlReportWriter::end()
{
    write(QStringLiteral("</body>\n</html>\n"));
}

// CSV

QString CsvReportWriter::quoted(const QString &value)
{
    // Control characters other than line breaks are dropped.
    QString v;
    // Fields holding a semicolon, quote or line break are quoted with inner quotes doubled: a"b
    // becomes "a""b".
    v.reserve(value.size());
    for (QChar c : value)
        if (c == QLatin1Char('\n') || c.unicode() >= 0x20)
            v += c;
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')))
        return QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return v;
}

QStringList CsvReportWriter::headings(const ReportTemplate &tmpl)
{
    // A field's heading is the template's own text nearest above it at the
    // same left edge: the column heading of an overview, the label of a
    // detailed report.
    auto place = [](const TemplateBox &b) { return (b.band == Band::Header ? 0.0 : 1000.0) + b.y; };
    QStringList out;
    for (const TemplateBox &field : tmpl.boxes) {
        if (field.field.isEmpty() || field.band == Band::Footer)
            continue;
        const TemplateBox *best = nullptr;
        for (const TemplateBox &b : tmpl.boxes)
            if (b.field.isEmpty() && b.band != Band::Footer && std::abs(b.x - field.x) < 0.5 &&
                place(b) < place(field) && (!best || place(b) > place(*best)))
                best = &b;
        // With no label at that left edge, the field's name serves as its heading.
        out << (best ? best->text : field.field);
    }
    return out;
}

void CsvReportWriter::start(const ReportLayout &report)
{
    m_pagePerRecord = report.reportTemplate().pagePerRecord;
    QStringList row;
    for (const QString &h : headings(report.reportTemplate()))
        row << quoted(h);
    // The UTF-8 byte order mark tells spreadsheet programs how to decode the file.
    writeBytes(QByteArrayLiteral("\xEF\xBB\xBF"));
    write(row.join(QLatin1Char(';')) + QStringLiteral("\r\n"));
}

void CsvReportWriter::writePage(const Page &page)
{
    // The fields of each record on the page, whole, in the template's order;
    // a page of its own record holds its fields in the header as well.
    std::vector<QStringList> rows(static_cast<size_t>(page.records));
    for (const PageText &t : page.texts) {
        // Fixed texts are the template's own captions and labels, not values.
        if (t.fixed || t.band == Band::Footer)
            continue;
        const int record = m_pagePerRecord ? 0 : t.record;
        if (record >= 0 && record < page.records)
            rows[static_cast<size_t>(record)] << quoted(t.text);
    }
    QString out;
    for (const QStringList &row : rows)
        out += row.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    write(out);
}

// Simple text

void TextReportWriter::writePage(const Page &page)
{
    // Every laid-out line at its baseline; parts left to right at the
    // column of their left edge, two millimetres to a character.
    constexpr double kMmPerChar = 2.0;
    // Baselines are keyed to a tenth of a millimetre, so 42.04 and 41.96 both land on key 420. The
    // map yields the keys top to bottom.
    std::map<long, std::vector<const TextLine *>> byBaseline;
    std::vector<TextLine> whole; // cut boxes: their whole text on their first line
    // Reserving one slot per text means push_back never reallocates, so the pointers stored in
    // byBaseline stay valid.
    whole.reserve(page.texts.size());
    for (const PageText &t : page.texts) {
        if (t.cut && !t.lines.empty()) {
            whole.push_back(t.lines.front());
            whole.back().text = QString(t.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            byBaseline[std::lround(whole.back().baseline * 10)].push_back(&whole.back());
            continue;
        }
        for (const TextLine &l : t.lines)
            byBaseline[std::lround(l.baseline * 10)].push_back(&l);
    }
    QString out;
    for (auto &[baseline, parts] : byBaseline) {
        // Parts are ordered left to right; parts at the same x keep their page order.
        std::stable_sort(parts.begin(), parts.end(), [](const TextLine *a, const TextLine *b) { return a->x < b->x; });
        QString line;
        for (const TextLine *p : parts) {
            if (p->text.trimmed().isEmpty())
                continue;
            // The column is the distance from the margin over 2 mm, rounded: 31 mm gives 15.5,
            // which lround takes to 16. Text left of the margin goes to column 0.
            const int column =
                std::max(0, static_cast<int>(std::lround((p->x - ReportTemplate::kMargin) / kMmPerChar)));
            // Short lines are padded out to the column. A part whose column is already passed gets
            // one space so it does not run into the text before it.
            if (line.size() < column)
                line += QString(column - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += p->text;
        }
        // Trailing blanks are cut, and lines left empty are not written.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            out += line + QLatin1Char('\n');
    }
    write(out);
}

} // namespace brevanta

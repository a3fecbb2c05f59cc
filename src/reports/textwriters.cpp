#include "reports/textwriters.h"

#include "core/errors.h"
#include "reports/pagerows.h"
#include "reports/reportlayout.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <map>

namespace brevanta
{

namespace
{

QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString escapeHtml(const QString &s)
{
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
    QString html = QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width: %2; height: %3;\">\n")
                       .arg(page.index + 1)
                       .arg(mm(page.size.width()), mm(page.size.height()));
    for (const PageLine &l : page.lines)
        html += QStringLiteral("<div class=\"l\" style=\"left: %1; top: %2; width: %3;\"></div>\n")
                    .arg(mm(l.line.x1()), mm(l.line.y1() - l.width / 2), mm(l.line.x2() - l.line.x1()));
    for (const PageText &t : page.texts) {
        if (t.lines.empty())
            continue;
        QStringList lines;
        for (const TextLine &l : t.lines)
            lines << escapeHtml(l.text);
        QString style = QStringLiteral("left: %1; top: %2; width: %3; height: %4; font-size: %5pt; line-height: %6;")
                            .arg(mm(t.box.left()), mm(t.box.top()), mm(t.box.width()), mm(t.box.height()))
                            .arg(t.style.pointSize)
                            .arg(mm(lineHeightMm(t.style)));
        if (t.style.bold)
            style += QStringLiteral(" font-weight: bold;");
        if (t.style.italic)
            style += QStringLiteral(" font-style: italic;");
        html += QStringLiteral("<div class=\"t\" style=\"") + style + QStringLiteral("\">") +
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
    v.reserve(value.size());
    for (QChar c : value)
        if (c == QLatin1Char('\n') || c.unicode() >= 0x20)
            v += c;
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')))
        return QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return v;
}

void CsvReportWriter::start(const ReportLayout &)
{
    m_headerDone = false;
    writeBytes(QByteArrayLiteral("\xEF\xBB\xBF"));
}

void CsvReportWriter::writePage(const Page &page)
{
    QString out;
    for (const PageRow &row : pageRows(page)) {
        if (row.isEmpty())
            continue;
        if (row.band != Band::Data && row.fixed && (row.band == Band::Footer || m_headerDone))
            continue;
        QStringList values;
        for (const PageText *box : row.boxes)
            values << quoted(boxText(*box, false));
        out += values.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    m_headerDone = true;
    write(out);
}

// Simple text

void TextReportWriter::writePage(const Page &page)
{
    // Every laid-out line at its baseline; parts left to right at the
    // column of their left edge, two millimetres to a character.
    constexpr double kMmPerChar = 2.0;
    std::map<long, std::vector<const TextLine *>> byBaseline;
    for (const PageText &t : page.texts)
        for (const TextLine &l : t.lines)
            byBaseline[std::lround(l.baseline * 10)].push_back(&l);
    QString out;
    for (auto &[baseline, parts] : byBaseline) {
        std::stable_sort(parts.begin(), parts.end(), [](const TextLine *a, const TextLine *b) { return a->x < b->x; });
        QString line;
        for (const TextLine *p : parts) {
            if (p->text.trimmed().isEmpty())
                continue;
            const int column =
                std::max(0, static_cast<int>(std::lround((p->x - ReportTemplate::kMargin) / kMmPerChar)));
            if (line.size() < column)
                line += QString(column - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += p->text;
        }
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            out += line + QLatin1Char('\n');
    }
    write(out);
}

} // namespace brevanta

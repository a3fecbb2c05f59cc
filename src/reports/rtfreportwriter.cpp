/*
 * Writes a report as an RTF document through the file-writer base. start emits the document head
 * and the page geometry in twips. It then builds a header and footer from the first page's fixed
 * rows. writePage turns each other row into a tabbed paragraph, and end closes the outer group.
 * m_titleOnly is set in start and read again in writePage, so the rows placed in the document
 * header are also kept out of the body. m_firstPage gives every page after the first a leading
 * page break.
 */
#include "reports/rtfreportwriter.h"

#include "reports/pagerows.h"
#include "reports/reportlayout.h"

#include <cmath>

namespace brevanta
{

namespace
{

// 1440 twips to the inch over 25.4 mm, about 56.7 twips per millimetre; twips(25.4) is 1440.
constexpr double kTwipsPerMm = 1440 / 25.4;

int twips(double mm)
{
    return static_cast<int>(std::lround(mm * kTwipsPerMm));
}

// A row is header material only if it is a fixed, non-empty header row. With titleOnly it must
// also start within 1 mm below the top margin, i.e. be the title row.
bool inHeader(const PageRow &row, bool titleOnly)
{
    if (row.band != Band::Header || !row.fixed || row.isEmpty())
        return false;
    return !titleOnly || row.top < ReportTemplate::kMargin + 1;
}

} // namespace

QString RtfReportWriter::escaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += QLatin1Char('\\') + c;
        else if (u == '\n')
            out += QStringLiteral("\\line ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
    }
    return out;
}

QString RtfReportWriter::paragraph(const PageRow &row) const
{
    // \fs20 is a 10 pt default, since RTF font sizes are in half-points.
    QString p = QStringLiteral("\\pard\\plain\\f0\\fs20");
    // Each box indented more than 0.5 mm past the margin gets a tab stop at its left edge,
    // measured from the margin.
    for (const PageText *box : row.boxes)
        if (box->box.left() - ReportTemplate::kMargin > 0.5)
            p += QStringLiteral("\\tx%1").arg(twips(box->box.left() - ReportTemplate::kMargin));
    p += QLatin1Char(' ');
    bool first = true;
    for (const PageText *box : row.boxes) {
        // The first box gets a tab only when it is indented; every later box tabs to its own stop.
        if (!first || box->box.left() - ReportTemplate::kMargin > 0.5)
            p += QStringLiteral("\\tab ");
        first = false;
        const TextStyle &s = box->style;
        // Half-points again: a 9.5 pt style gives \fs19.
        p += QStringLiteral("{\\fs%1%2%3 ")
                 .arg(static_cast<int>(std::lround(s.pointSize * 2)))
                 .arg(s.bold ? QStringLiteral("\\b") : QString(), s.italic ? QStringLiteral("\\i") : QString());
        p += escaped(boxText(*box, true)) + QLatin1Char('}');
    }
    return p + QStringLiteral("\\par\n");
}

void RtfReportWriter::start(const ReportLayout &report)
{
    const ReportTemplate &t = report.reportTemplate();
    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                  "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                                  "{\\colortbl;\\red0\\green0\\blue0;}\n"
                                  "{\\*\\generator Brevanta;}\n"
                                  "{\\info{\\title ") +
                   escaped(t.title) + QStringLiteral("}{\\author Brevanta}}\n");
    head += QStringLiteral("\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3")
                .arg(twips(t.pageWidth()))
                .arg(twips(t.pageHeight()))
                .arg(twips(ReportTemplate::kMargin));
    if (t.landscape)
        head += QStringLiteral("\\landscape");
    head += QStringLiteral("\\headery%1\\footery%1\n").arg(twips(ReportTemplate::kMargin));

    // The document's header: the header's own texts as the first page lays
    // them out (the title alone where the header holds a record's fields).
    head += QStringLiteral("{\\header\n");
    m_titleOnly = t.pagePerRecord;
    // Header and footer are taken from page 0 alone and repeat on every page of the document.
    const Page first = report.page(0);
    for (const PageRow &row : pageRows(first))
        if (inHeader(row, m_titleOnly))
            head += paragraph(row);
    // An empty 2-point paragraph with a bottom border draws the rule under the header.
    head += QStringLiteral("\\pard\\plain\\brdrb\\brdrs\\brdrw10\\brsp20\\fs4\\par\n}\n");
    // The document's footer: the rule and the footer's own texts.
    head += QStringLiteral("{\\footer\\pard\\plain\\brdrt\\brdrs\\brdrw10\\brsp20\\fs4\\par\n");
    for (const PageRow &row : pageRows(first))
        if (row.band == Band::Footer && row.fixed && !row.isEmpty())
            head += paragraph(row);
    head += QStringLiteral("}\n");
    write(head);
    // Reset here so the first writePage emits no page break before its content.
    m_firstPage = true;
}

void RtfReportWriter::writePage(const Page &page)
{
    QString body;
    if (!m_firstPage)
        body += QStringLiteral("\\page\n");
    m_firstPage = false;
    for (const PageRow &row : pageRows(page)) {
        // Footer rows are already in the document footer.
        if (row.band == Band::Footer || row.isEmpty())
            continue;
        if (inHeader(row, m_titleOnly))
            continue;
        body += paragraph(row);
    }
    write(body);
}

void RtfReportWriter::end()
{
    write(QStringLiteral("}\n"));
}

} // namespace brevanta

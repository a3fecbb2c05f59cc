/*
 * Writes a report as PDF through QPdfWriter into a SafeFile, then appends an incremental update
 * that adds a document information dictionary. begin starts the painter, and writePage paints each
 * page. finish ends the painter, reads the trailer back from the written part file, appends the
 * update and commits.
 */
#include "reports/pdfreportwriter.h"

#include "core/errors.h"
#include "reports/reportlayout.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>

namespace brevanta
{

namespace
{

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfString(const QString &s)
{
    // Each UTF-16 code unit is written as its high byte then its low byte, after the mark: "A"
    // gives <FEFF0041>.
    QByteArray utf16("\xFE\xFF", 2);
    for (QChar c : s) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

} // namespace

QByteArray pdfDocumentInfoUpdate(const QByteArray &tailBytes, qint64 size, const QString &title, const QString &author,
                                 const QString &subject, const QString &creator)
{
    const QString tail = QString::fromLatin1(tailBytes);
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R"));
    static const QRegularExpression startRe(QStringLiteral("startxref\\s+(\\d+)"));
    // The last trailer in the tail is the newest; /Size, /Root and startxref are searched for from
    // there on.
    const int trailer = tail.lastIndexOf(QStringLiteral("trailer"));
    const QRegularExpressionMatch sizeM = sizeRe.match(tail, trailer);
    const QRegularExpressionMatch rootM = rootRe.match(tail, trailer);
    const QRegularExpressionMatch startM = startRe.match(tail, trailer);
    if (trailer < 0 || !sizeM.hasMatch() || !rootM.hasMatch() || !startM.hasMatch())
        return {};

    // /Size is one past the highest object number, so it is free for the new Info object: a /Size
    // of 12 gives object 12 and a new /Size of 13.
    const int object = sizeM.captured(1).toInt();
    QByteArray update = "\n";
    // The object starts after the leading newline: a 50000-byte file puts it at 50001, the offset
    // that its xref entry records.
    const qint64 objectOffset = size + update.size();
    update +=
        QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfString(title) + "\n/Author " + pdfString(author) +
        "\n/Subject " + pdfString(subject) + "\n/Creator " + pdfString(creator) + "\n/Producer " + pdfString(creator) +
        "\n/CreationDate (D:" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
        ")\n>>\nendobj\n";
    const qint64 xrefOffset = size + update.size();
    // An xref section for the one new object. Its entry is ten offset digits, generation 00000, n,
    // a space and a newline, the fixed 20 bytes that PDF requires.
    update += "xref\n" + QByteArray::number(object) + " 1\n" +
              QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
    // /Prev chains to the old xref, so readers still find every earlier object; /Root is kept
    // unchanged.
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + rootM.captured(1).toLatin1() +
              " R\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + startM.captured(1).toLatin1() +
              "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

PdfReportWriter::PdfReportWriter(const QString &fileName) : m_file(fileName, cannotWrite) {}

PdfReportWriter::~PdfReportWriter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PdfReportWriter::begin(const ReportLayout &report)
{
    const ReportTemplate &t = report.reportTemplate();
    m_title = t.title;
    m_file.begin();
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(kResolution);
    m_writer->setTitle(t.title);
    m_writer->setCreator(QStringLiteral("Brevanta"));
    m_writer->setPageLayout(report.pageLayout());
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
        m_file.failWith(QStringLiteral("The PDF could not be started."));
    m_file.flushBuffer(); // throws the first failure
    m_firstPage = true;
}

void PdfReportWriter::writePage(const Page &page)
{
    // QPdfWriter opens with a page already, so a new page is begun before every page but the
    // first.
    if (!m_firstPage)
        m_writer->newPage();
    m_firstPage = false;
    paintPage(*m_painter, page, kResolution);
}

void PdfReportWriter::finish()
{
    if (!m_painter->end())
        m_file.failWith(QStringLiteral("The PDF could not be completed."));
    // The writer is reset so it is done with the SafeFile before the part is read back.
    m_painter.reset();
    m_writer.reset();
    // The document information goes after the document as an update of it;
    // the whole file then takes the target's place.
    m_file.flushBuffer();
    QFile part(m_file.partPath());
    if (!part.open(QIODevice::ReadOnly))
        throw cannotWrite(m_file.target(), part.errorString());
    const qint64 size = part.size();
    // The trailer must lie in the last 2048 bytes; a smaller file is read whole.
    part.seek(std::max<qint64>(0, size - 2048));
    const QByteArray update = pdfDocumentInfoUpdate(part.readAll(), size, m_title, QStringLiteral("Brevanta"),
                                                    QStringLiteral("Brevanta PDF export"), QStringLiteral("Brevanta"));
    if (update.isEmpty())
        throw cannotWrite(m_file.target(), QStringLiteral("Its document information could not be added."));
    m_file.put(update);
    m_file.commit();
}

} // namespace brevanta

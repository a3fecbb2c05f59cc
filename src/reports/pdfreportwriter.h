#pragma once

#include "core/safefile.h"
#include "reports/reportwriter.h"

#include <memory>

class QPainter;
class QPdfWriter;

namespace brevanta
{

// Writes a report as PDF: vector pages with the text as text (searchable and
// copyable), A4 in the template's orientation, the author "Brevanta" and the
// subject "Brevanta PDF export" in the document information. The file is
// written beside the target and takes its place when complete.
class PdfReportWriter : public ReportWriter
{
public:
    explicit PdfReportWriter(const QString &fileName);
    ~PdfReportWriter() override;

    void begin(const ReportLayout &report) override;
    void writePage(const Page &page) override;
    void finish() override;

    static constexpr int kResolution = 600;

private:
    SafeFile m_file;
    QString m_title;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_firstPage = true;
};

// The update of a PDF file's document information (title, author, subject,
// creator) to append to it, from the file's last bytes (its trailer) and its
// size; empty when the trailer cannot be read.
QByteArray pdfDocumentInfoUpdate(const QByteArray &tail, qint64 size, const QString &title, const QString &author,
                                 const QString &subject, const QString &creator);

} // namespace brevanta

#pragma once

#include "reports/textwriters.h"

namespace brevanta
{

struct PageRow;

// RTF: A4 in the report's orientation with 10 mm margins; the page header's
// own texts (title, headings) become the document's header, the footer's
// line its footer; every other printed line of a page is a paragraph with
// tab stops at its boxes, each report page on a page of its own. Text
// beyond ASCII is written as RTF Unicode escapes.
class RtfReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;
    static QString escaped(const QString &text);

protected:
    void start(const ReportLayout &report) override;
    void end() override;

private:
    QString paragraph(const PageRow &row) const;
    bool m_firstPage = true;
    bool m_titleOnly = false;
};

} // namespace brevanta

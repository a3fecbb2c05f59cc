#pragma once

#include "reports/reportwriter.h"

#include <QStringList>

#include <memory>

namespace brevanta
{

class SheetWriter;

// An .xlsx workbook of one sheet: the column captions of the first page
// header (its widest row of the template's own texts) in bold, then one row per
// record with the values of its band's boxes left to right (a record
// printed on several lines gives one row), as the fields held them, not
// wrapped; page footers are left out. Numbers are stored as numbers.
class SheetReportWriter : public ReportWriter
{
public:
    explicit SheetReportWriter(const QString &fileName);
    ~SheetReportWriter() override;
    void begin(const ReportLayout &report) override;
    void writePage(const Page &page) override;
    void finish() override;

private:
    void flushRecord();
    void writeHeadings();

    QString m_fileName;
    std::unique_ptr<SheetWriter> m_sheet;
    bool m_headerDone = false;
    QStringList m_headings;
    QStringList m_record;
    int m_recordOnPage = -1;
};

} // namespace brevanta

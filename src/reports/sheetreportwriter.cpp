/*
 * Writes the report as a one-sheet workbook. begin creates the SheetWriter and turns its error
 * into one naming the file. writePage collects header captions until data appears, then joins data
 * rows into one sheet row per record. finish flushes and closes the sheet. Captions are written
 * once, before the first data row or at the end of the first page. Each page ends with a flush, so
 * a record never carries over to the next page.
 */
#include "reports/sheetreportwriter.h"

#include "components/sheetwriter.h"
#include "reports/pagerows.h"
#include "reports/reportlayout.h"

namespace brevanta
{

SheetReportWriter::SheetReportWriter(const QString &fileName) : m_fileName(fileName) {}

SheetReportWriter::~SheetReportWriter() = default;

void SheetReportWriter::begin(const ReportLayout &report)
{
    try {
        m_sheet = std::make_unique<SheetWriter>(m_fileName, report.reportTemplate().title);
    } catch (const AppError &e) {
        throw cannotWrite(m_fileName, e.message());
    }
    m_headerDone = false;
}

void SheetReportWriter::flushRecord()
{
    if (!m_record.isEmpty())
        m_sheet->addRow(m_record);
    m_record.clear();
    m_recordOnPage = -1;
}

void SheetReportWriter::writePage(const Page &page)
{
    for (const PageRow &row : pageRows(page)) {
        if (row.isEmpty())
            continue;
        // Fixed header rows only offer captions. Once headings are written, or for footers, they
        // are ignored.
        if (row.band != Band::Data && row.fixed) {
            if (row.band == Band::Footer || m_headerDone)
                continue;
            // The widest of the header's own rows holds the column captions
            // (the title is a row of one).
            QStringList headings;
            for (const PageText *box : row.boxes)
                headings << boxText(*box, false);
            if (headings.size() > m_headings.size())
                m_headings = headings;
            continue;
        }
        writeHeadings();
        int record = -1;
        for (const PageText *box : row.boxes)
            record = qMax(record, box->record);
        // Rows sharing a record index gather into one sheet row, so rows of records 2, 2, 3 give
        // two rows. A row with no record (-1) is flushed before and after so it stands alone.
        if (record < 0 || record != m_recordOnPage)
            flushRecord();
        m_recordOnPage = record;
        for (const PageText *box : row.boxes)
            m_record << boxText(*box, false);
        if (record < 0)
            flushRecord();
    }
    flushRecord();
    writeHeadings();
}

void SheetReportWriter::writeHeadings()
{
    if (m_headerDone)
        return;
    if (!m_headings.isEmpty())
        m_sheet->addHeadings(m_headings);
    m_headerDone = true;
}

void SheetReportWriter::finish()
{
    flushRecord();
    writeHeadings();
    m_sheet->finish();
}

} // namespace brevanta

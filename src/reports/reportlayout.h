#pragma once

#include "reports/reportpage.h"
#include "reports/reporttemplate.h"

#include <QFont>
#include <QPageLayout>

#include <vector>

namespace brevanta
{

class ClientDataset;

// The font of a text style: Liberation Sans, which has Arial's widths, so
// that what fits a box in millimetres fits it on every device.
QFont reportFont(const TextStyle &style);

// Breaks text into the lines that fit a box: wrapping at word boundaries
// (anywhere inside a word longer than the box), line breaks kept, and only
// whole lines that fit the box's height; the box never grows. Text that does
// not fit is cut visibly: the last line ends with "…" (and *cut is set).
std::vector<TextLine> fitText(const QString &text, const TextStyle &style, const QRectF &box, bool *cut = nullptr);
// The text as boxes hold it: "\r\n" and "\r" as "\n".
QString normalizedText(const QString &text);
// The height of one line of a style, in millimetres.
double lineHeightMm(const TextStyle &style);

// A template laid out over the rows of a data set. Bands have fixed heights,
// so every page holds the same number of records and any page can be laid
// out on its own: writers and the preview ask for one page at a time and no
// report holds all its pages. An empty data set gives one page with the
// header and the footer. Other page sources (label sheets) derive from it and
// lay out their own pages; writers and the preview take any of them.
class ReportLayout
{
public:
    ReportLayout(const ReportTemplate &tmpl, const ClientDataset &dataset, std::vector<int> rows);
    virtual ~ReportLayout() = default;

    const ReportTemplate &reportTemplate() const { return m_tmpl; }
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    int recordsPerPage() const { return m_perPage; }
    virtual int pageCount() const;
    virtual QSizeF pageSize() const { return {m_tmpl.pageWidth(), m_tmpl.pageHeight()}; }
    // Page index from 0; lays it out now.
    virtual Page page(int index) const;
    // The paper of the pages: A4 in its orientation, or a size of its own (a label roll).
    QPageLayout pageLayout() const;

private:
    void addBand(Page &page, Band band, double top, int record, int row) const;

    const ReportTemplate &m_tmpl;
    const ClientDataset &m_dataset;
    std::vector<int> m_rows;
    std::vector<int> m_fieldIndex; // per box: the dataset field, -1 for none
    int m_perPage = 1;
};

} // namespace brevanta

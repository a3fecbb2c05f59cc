#pragma once

#include "reports/reportpage.h"

#include <QString>

#include <vector>

namespace brevanta
{

// A text box of a template: fixed text or a field of the data set, placed in
// millimetres from the top left of its band.
struct TemplateBox {
    Band band = Band::Data;
    double x = 0, y = 0, width = 0, height = 0;
    QString text;  // fixed text (title, heading, label)
    QString field; // or a field of the record
    TextStyle style;
};

// A full-width horizontal line of a band.
struct TemplateLine {
    Band band = Band::Header;
    double y = 0;
};

// A report template: A4 with 10 mm margins, a page header on every page, one
// master data band per record and a page footer on every page. Bands have
// fixed heights; a box never grows. A template that prints one page per
// record fills the header's field boxes from that page's record.
struct ReportTemplate {
    QString name;    // StrainReport, ...
    QString title;   // "Strains | Overview"
    QString dataSet; // StrainDataset, ...
    bool detailed = false;
    bool landscape = false;
    bool pagePerRecord = false;
    double headerHeight = 0;
    double bandHeight = 0;
    double footerHeight = 0;
    std::vector<TemplateBox> boxes;
    std::vector<TemplateLine> lines;

    static constexpr double kMargin = 10;
    double pageWidth() const { return landscape ? 297 : 210; }
    double pageHeight() const { return landscape ? 210 : 297; }
    double printableWidth() const { return pageWidth() - 2 * kMargin; }
    double printableHeight() const { return pageHeight() - 2 * kMargin; }
};

// The 22 templates, in the design's order (overviews, then detailed reports).
const std::vector<ReportTemplate> &reportTemplates();
// By name; throws AppError when unknown.
const ReportTemplate &reportTemplate(const QString &name);

} // namespace brevanta

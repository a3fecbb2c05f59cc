#pragma once

#include "reports/reportwriter.h"

#include <QImage>
#include <QString>

namespace brevanta
{

// Page images at 150 dpi (8-point text stays legible), grey on white.
QImage renderPage(const Page &page, int dpi);

// One image file per page, numbered: "report.jpg" gives "report_1.jpg",
// "report_2.jpg", ... (JPEG and BMP through Qt's writers, GIF through giflib).
class PageImageWriter : public ReportWriter
{
public:
    enum Format { Jpeg, Bmp, Gif };
    PageImageWriter(const QString &fileName, Format format, int dpi = kDpi);

    void begin(const ReportLayout &) override {}
    void writePage(const Page &page) override;
    void finish() override {}

    // The file of a page (numbered from 1).
    static QString pageFileName(const QString &fileName, int pageNumber);
    static constexpr int kDpi = 150;

private:
    QString m_fileName;
    Format m_format;
    int m_dpi;
};

// One multi-page TIFF file (libtiff), a page per frame, LZW-compressed grey.
class TiffReportWriter : public ReportWriter
{
public:
    explicit TiffReportWriter(const QString &fileName, int dpi = PageImageWriter::kDpi);
    ~TiffReportWriter() override;

    void begin(const ReportLayout &report) override;
    void writePage(const Page &page) override;
    void finish() override;

private:
    QString m_fileName;
    int m_dpi;
    void *m_tiff = nullptr;
    int m_pages = 0;
    int m_total = 0;
};

// Writes a greyscale image as GIF; throws AppError naming the file.
void writeGif(const QImage &grey, const QString &fileName);

} // namespace brevanta

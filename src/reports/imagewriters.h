#pragma once

#include "core/safefile.h"
#include "reports/reportwriter.h"

#include <QImage>
#include <QString>

#include <deque>
#include <future>
#include <memory>
#include <vector>

namespace brevanta
{

// A page as a greyscale image at a resolution in dots per inch.
QImage renderPage(const Page &page, int dpi);

// One image file per page, numbered: "report.jpg" gives "report_1.jpg",
// "report_2.jpg", ... (JPEG and BMP through Qt's writers, GIF through
// giflib). Every page is written beside its file first; the pages replace
// files of their names only once all of them are complete, so a failed run
// (a full disk) leaves no page of its own and the older files as they were.
// Pages are painted in turn and encoded on other threads, a few at a time.
class PageImageWriter : public ReportWriter
{
public:
    enum Format { Jpeg, Bmp, Gif };
    PageImageWriter(const QString &fileName, Format format, int dpi = kDpi);
    ~PageImageWriter() override;

    void begin(const ReportLayout &) override {}
    void writePage(const Page &page) override;
    // Waits for every page's file; throws the first error.
    void finish() override;

    // The file of a page (numbered from 1).
    static QString pageFileName(const QString &fileName, int pageNumber);
    // 150 dpi keeps 8-point text legible.
    static constexpr int kDpi = 150;

private:
    void save(const QImage &image, SafeFile &file) const;
    void waitForAll();

    QString m_fileName;
    Format m_format;
    int m_dpi;
    std::deque<std::future<void>> m_pending;
    std::vector<std::unique_ptr<SafeFile>> m_files; // every page of this run, in order
};

// One multi-page TIFF file (libtiff), a page per frame, PackBits-compressed
// grey. It is written beside the target and takes its place when complete;
// a failed write names the system's reason.
class TiffReportWriter : public ReportWriter
{
public:
    explicit TiffReportWriter(const QString &fileName, int dpi = PageImageWriter::kDpi);
    ~TiffReportWriter() override;

    void begin(const ReportLayout &report) override;
    void writePage(const Page &page) override;
    void finish() override;

private:
    void check(bool ok);

    SafeFile m_file;
    int m_dpi;
    void *m_tiff = nullptr;
    int m_pages = 0;
};

// A greyscale image as GIF (256 greys); throws AppError naming the file.
QByteArray gifBytes(const QImage &grey, const QString &fileName);

} // namespace brevanta

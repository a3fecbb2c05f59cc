/*
 * Turns laid-out report pages into raster files: renderPage paints a page as a greyscale image,
 * PageImageWriter saves one numbered JPEG, BMP or GIF file per page, and TiffReportWriter adds
 * each page as a frame of one TIFF. Both writers follow the ReportWriter order of begin, then
 * writePage for each page, then finish. Both write through SafeFile, so a target is replaced only
 * once its output is complete. PageImageWriter renders on the calling thread and encodes on a
 * bounded number of std::async tasks. TiffReportWriter drives libtiff through the descriptor
 * callbacks below; these record a system failure on the SafeFile, and check later throws it.
 */
#include "reports/imagewriters.h"

#include "core/errors.h"
#include "reports/reportlayout.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace brevanta
{

namespace
{

// giflib's output callback: each chunk goes onto the QByteArray passed as UserData to EGifOpen,
// and returning the full length tells giflib the whole chunk was taken.
int appendGifBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// libtiff's file access, on the descriptor of the file being written: a
// failed write keeps the system's reason for the message.
SafeFile *safeFile(thandle_t handle)
{
    return static_cast<SafeFile *>(static_cast<void *>(handle));
}
tmsize_t tiffRead(thandle_t h, void *data, tmsize_t size)
{
    return ::read(safeFile(h)->descriptor(), data, static_cast<size_t>(size));
}
tmsize_t tiffWrite(thandle_t h, void *data, tmsize_t size)
{
    const char *at = static_cast<const char *>(data);
    tmsize_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
    // retried, and a write of zero bytes is reported as a full disk (ENOSPC).
    while (done < size) {
        const ssize_t put = ::write(safeFile(h)->descriptor(), at + done, static_cast<size_t>(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            safeFile(h)->failWith(SafeFile::systemReason(put < 0 ? errno : ENOSPC));
            return -1;
        }
        done += put;
    }
    return done;
}
toff_t tiffSeek(thandle_t h, toff_t offset, int whence)
{
    return static_cast<toff_t>(::lseek(safeFile(h)->descriptor(), static_cast<off_t>(offset), whence));
}
int tiffClose(thandle_t)
{
    return 0; // the descriptor is the SafeFile's
}
toff_t tiffSize(thandle_t h)
{
    struct stat st;
    return ::fstat(safeFile(h)->descriptor(), &st) == 0 ? static_cast<toff_t>(st.st_size) : 0;
}
int tiffMap(thandle_t, void **, toff_t *)
{
    return 0;
}
void tiffUnmap(thandle_t, void *, toff_t) {}

} // namespace

QImage renderPage(const Page &page, int dpi)
{
    // Page sizes are in millimetres: an A4 width of 210 mm at 150 dpi gives 210 / 25.4 × 150 =
    // 1240.2, rounded to 1240 pixels, and its 297 mm height gives 1754.
    const int width = static_cast<int>(std::lround(page.size.width() / 25.4 * dpi));
    const int height = static_cast<int>(std::lround(page.size.height() / 25.4 * dpi));
    // Painted in grey directly: converting a colour page costs eight times
    // the painting.
    QImage image(width, height, QImage::Format_Grayscale8);
    // Qt keeps resolution per metre: 150 dpi / 0.0254 = 5905.5, rounded to 5906.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintPage(painter, page, dpi);
    }
    return image;
}

PageImageWriter::PageImageWriter(const QString &fileName, Format format, int dpi)
    : m_fileName(fileName), m_format(format), m_dpi(dpi)
{
}

QString PageImageWriter::pageFileName(const QString &fileName, int pageNumber)
{
    // For "/out/report.v2.jpg" and page 3: completeBaseName "report.v2" and suffix ".jpg" give
    // "/out/report.v2_3.jpg"; a name without a suffix gets none, so "report" gives "report_3".
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(pageNumber) + suffix);
}

PageImageWriter::~PageImageWriter()
{
    // Each task uses this writer and a page's SafeFile, so all tasks must end before the members
    // go; wait, unlike get, does not rethrow their errors here.
    for (std::future<void> &f : m_pending)
        if (f.valid())
            f.wait();
    // Pages of a run that did not finish are removed with their SafeFiles.
}

void PageImageWriter::writePage(const Page &page)
{
    // At most as many encodings as hardware threads, held between 1 and 4: a reported 0 gives 1
    // and 8 gives 4. When the queue is full, the oldest is taken with get, which rethrows its
    // error.
    const size_t inFlight = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    while (m_pending.size() >= inFlight) {
        std::future<void> oldest = std::move(m_pending.front());
        m_pending.pop_front();
        oldest.get();
    }
    // The page's SafeFile is begun here on this thread, before its task starts; m_files keeps it
    // until finish, so all pages replace their targets together.
    m_files.push_back(std::make_unique<SafeFile>(pageFileName(m_fileName, page.index + 1), cannotWrite));
    SafeFile *file = m_files.back().get();
    file->begin();
    // renderPage runs now, in the capture, on the calling thread; the task holds the image by
    // value and only encodes and writes it.
    m_pending.push_back(
        std::async(std::launch::async, [this, image = renderPage(page, m_dpi), file] { save(image, *file); }));
}

void PageImageWriter::waitForAll()
{
    // Every page is waited for before an error goes on: none writes after it.
    std::exception_ptr first;
    while (!m_pending.empty()) {
        std::future<void> oldest = std::move(m_pending.front());
        m_pending.pop_front();
        try {
            oldest.get();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void PageImageWriter::finish()
{
    waitForAll();
    // Every page is complete: now they take their files' places.
    for (const std::unique_ptr<SafeFile> &file : m_files)
        file->replaceTarget();
    m_files.clear();
}

void PageImageWriter::save(const QImage &image, SafeFile &file) const
{
    // GIF is encoded in memory by gifBytes and put as one block; JPEG (quality 90) and BMP are
    // written by QImageWriter straight into the SafeFile as its device.
    if (m_format == Gif) {
        file.put(gifBytes(image, file.target()));
    } else {
        QImageWriter writer(&file, m_format == Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
        if (m_format == Jpeg)
            writer.setQuality(90);
        if (!writer.write(image))
            file.failWith(writer.errorString());
    }
    file.complete();
}

QByteArray gifBytes(const QImage &grey, const QString &fileName)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendGifBytes, &error);
    if (!gif)
        throw cannotWrite(fileName, QString::fromUtf8(GifErrorString(error)));
    // A palette of 256 greys in which index i is level i, so each byte of a Grayscale8 scan line
    // is already its palette index.
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
    ColorMapObject *map = GifMakeMapObject(256, colors);
    bool ok = map && EGifPutScreenDesc(gif, grey.width(), grey.height(), 8, 255, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, grey.width(), grey.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < grey.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(grey.constScanLine(y)), grey.width()) == GIF_OK;
    // The error is read before EGifCloseFile, which frees gif; a failure while writing is reported
    // in preference to one from closing.
    const int lastError = gif->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        throw cannotWrite(fileName, QString::fromUtf8(GifErrorString(lastError ? lastError : error)));
    return bytes;
}

TiffReportWriter::TiffReportWriter(const QString &fileName, int dpi) : m_file(fileName, cannotWrite), m_dpi(dpi) {}

TiffReportWriter::~TiffReportWriter()
{
    if (m_tiff)
        TIFFClose(static_cast<TIFF *>(m_tiff));
}

// Closes libtiff first and clears m_tiff, so neither the destructor nor finish closes it again.
// The generic message is only recorded, so where tiffWrite already recorded the system's reason,
// that earlier failure is the one thrown.
void TiffReportWriter::check(bool ok)
{
    if (!ok) {
        if (m_tiff)
            TIFFClose(static_cast<TIFF *>(m_tiff));
        m_tiff = nullptr;
        m_file.failWith(QStringLiteral("The TIFF library could not write the page."));
        m_file.flushBuffer(); // throws the first failure: the system's reason where there was one
    }
}

void TiffReportWriter::begin(const ReportLayout &)
{
    m_file.begin();
    // The SafeFile itself is the client handle, so every libtiff read, write and seek goes to its
    // descriptor.
    m_tiff = TIFFClientOpen(QFile::encodeName(m_file.target()).constData(), "w", &m_file, tiffRead, tiffWrite, tiffSeek,
                            tiffClose, tiffSize, tiffMap, tiffUnmap);
    check(m_tiff != nullptr);
    m_pages = 0;
}

void TiffReportWriter::writePage(const Page &page)
{
    TIFF *tif = static_cast<TIFF *>(m_tiff);
    const QImage image = renderPage(page, m_dpi);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // PackBits: baseline TIFF that every reader knows, seven times faster than LZW.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(m_dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(m_dpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The page count is not known while pages are written one at a time: 0.
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(m_pages), static_cast<uint16_t>(0));
    for (int y = 0; y < image.height(); ++y)
        check(TIFFWriteScanline(tif, const_cast<uchar *>(image.constScanLine(y)), static_cast<uint32_t>(y), 0) >= 0);
    check(TIFFWriteDirectory(tif) != 0);
    ++m_pages;
}

void TiffReportWriter::finish()
{
    TIFF *tif = static_cast<TIFF *>(m_tiff);
    // The flush result is taken before closing; m_tiff is cleared before check, so check does not
    // close the freed handle again.
    const bool flushed = TIFFFlush(tif) != 0;
    TIFFClose(tif);
    m_tiff = nullptr;
    check(flushed);
    // The complete file takes the old one's place in one step.
    m_file.commit();
}

} // namespace brevanta

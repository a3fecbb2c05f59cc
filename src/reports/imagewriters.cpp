#include "reports/imagewriters.h"

#include "core/errors.h"
#include "reports/reportlayout.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace brevanta
{

namespace
{

void saveFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(fileName, file.errorString());
    if (!write(file) || !file.commit())
        throw cannotWrite(fileName, file.errorString());
}

int appendGifBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

} // namespace

QImage renderPage(const Page &page, int dpi)
{
    const int width = static_cast<int>(std::lround(page.size.width() / 25.4 * dpi));
    const int height = static_cast<int>(std::lround(page.size.height() / 25.4 * dpi));
    // Painted in grey directly: converting a colour page costs eight times
    // the painting.
    QImage image(width, height, QImage::Format_Grayscale8);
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
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('_') + QString::number(pageNumber) + suffix);
}

PageImageWriter::~PageImageWriter()
{
    for (std::future<void> &f : m_pending)
        if (f.valid())
            f.wait();
}

void PageImageWriter::writePage(const Page &page)
{
    const size_t inFlight = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    while (m_pending.size() >= inFlight) {
        std::future<void> oldest = std::move(m_pending.front());
        m_pending.pop_front();
        oldest.get();
    }
    m_pending.push_back(
        std::async(std::launch::async, [this, image = renderPage(page, m_dpi),
                                        file = pageFileName(m_fileName, page.index + 1)] { save(image, file); }));
}

void PageImageWriter::finish()
{
    while (!m_pending.empty()) {
        std::future<void> oldest = std::move(m_pending.front());
        m_pending.pop_front();
        oldest.get();
    }
}

void PageImageWriter::save(const QImage &image, const QString &file) const
{
    if (m_format == Gif) {
        const QByteArray bytes = gifBytes(image, file);
        saveFile(file, [&](QIODevice &out) { return out.write(bytes) == bytes.size(); });
        return;
    }
    saveFile(file, [&](QIODevice &out) {
        QImageWriter writer(&out, m_format == Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
        if (m_format == Jpeg)
            writer.setQuality(90);
        return writer.write(image);
    });
}

QByteArray gifBytes(const QImage &grey, const QString &fileName)
{
    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, appendGifBytes, &error);
    if (!gif)
        throw cannotWrite(fileName, QString::fromUtf8(GifErrorString(error)));
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i), static_cast<GifByteType>(i)};
    ColorMapObject *map = GifMakeMapObject(256, colors);
    bool ok = map && EGifPutScreenDesc(gif, grey.width(), grey.height(), 8, 255, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, grey.width(), grey.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < grey.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(grey.constScanLine(y)), grey.width()) == GIF_OK;
    const int lastError = gif->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        throw cannotWrite(fileName, QString::fromUtf8(GifErrorString(lastError ? lastError : error)));
    return bytes;
}

TiffReportWriter::TiffReportWriter(const QString &fileName, int dpi) : m_fileName(fileName), m_dpi(dpi) {}

TiffReportWriter::~TiffReportWriter()
{
    if (m_tiff)
        TIFFClose(static_cast<TIFF *>(m_tiff));
}

void TiffReportWriter::begin(const ReportLayout &)
{
    const QFileInfo target(m_fileName);
    m_part =
        std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!m_part->open())
        throw cannotWrite(m_fileName, m_part->errorString());
    m_part->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    m_tiff = TIFFOpen(QFile::encodeName(m_part->fileName()).constData(), "w");
    if (!m_tiff)
        throw cannotWrite(m_fileName);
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
        if (TIFFWriteScanline(tif, const_cast<uchar *>(image.constScanLine(y)), static_cast<uint32_t>(y), 0) < 0)
            throw cannotWrite(m_fileName);
    if (!TIFFWriteDirectory(tif))
        throw cannotWrite(m_fileName);
    ++m_pages;
}

void TiffReportWriter::finish()
{
    TIFFClose(static_cast<TIFF *>(m_tiff));
    m_tiff = nullptr;
    // The complete file takes the old one's place in one step.
    m_part->setAutoRemove(false);
    const QString part = m_part->fileName();
    m_part->close();
    m_part.reset();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        QFile::remove(part);
        throw cannotWrite(m_fileName);
    }
}

} // namespace brevanta

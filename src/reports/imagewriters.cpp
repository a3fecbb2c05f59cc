#include "reports/imagewriters.h"

#include "core/errors.h"
#include "reports/reportlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <gif_lib.h>
#include <tiffio.h>

#include <cmath>

namespace brevanta
{

namespace
{

AppError cannotWrite(const QString &fileName, const QString &why = {})
{
    QString text = QStringLiteral("The file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(fileName));
    if (!why.isEmpty())
        text += QLatin1Char('\n') + why;
    return AppError(text);
}

} // namespace

QImage renderPage(const Page &page, int dpi)
{
    const int width = static_cast<int>(std::lround(page.size.width() / 25.4 * dpi));
    const int height = static_cast<int>(std::lround(page.size.height() / 25.4 * dpi));
    QImage image(width, height, QImage::Format_RGB32);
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
    return image.convertToFormat(QImage::Format_Grayscale8);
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

void PageImageWriter::writePage(const Page &page)
{
    const QString file = pageFileName(m_fileName, page.index + 1);
    const QImage image = renderPage(page, m_dpi);
    if (m_format == Gif) {
        writeGif(image, file);
        return;
    }
    QImageWriter writer(file, m_format == Jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("bmp"));
    if (m_format == Jpeg)
        writer.setQuality(90);
    if (!writer.write(image))
        throw cannotWrite(file, writer.errorString());
}

void writeGif(const QImage &grey, const QString &fileName)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error);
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
}

TiffReportWriter::TiffReportWriter(const QString &fileName, int dpi) : m_fileName(fileName), m_dpi(dpi) {}

TiffReportWriter::~TiffReportWriter()
{
    if (m_tiff)
        TIFFClose(static_cast<TIFF *>(m_tiff));
}

void TiffReportWriter::begin(const ReportLayout &report)
{
    m_tiff = TIFFOpen(QFile::encodeName(m_fileName).constData(), "w");
    if (!m_tiff)
        throw cannotWrite(m_fileName);
    m_pages = 0;
    m_total = report.pageCount();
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
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(m_dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(m_dpi));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(m_pages), static_cast<uint16_t>(m_total));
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
}

} // namespace brevanta

/*
 * Turns text into a square QR Code or Data Matrix through libzint and keeps the result as
 * rectangles of dark modules in module units, so it can be scaled to any size later. encodeBarcode
 * produces a Barcode with no border or quiet zone drawn into it. place then fits it into a square,
 * with the quiet zone around it. The key functions map a symbology to and from its settings word.
 */
#include "labels/barcode.h"

#include "core/errors.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace brevanta
{

QString symbologyCaption(CodeSymbology symbology)
{
    return symbology == CodeSymbology::Qr ? QStringLiteral("QR Code") : QStringLiteral("Data Matrix");
}

QString symbologyKey(CodeSymbology symbology)
{
    return symbology == CodeSymbology::Qr ? QStringLiteral("QR") : QStringLiteral("DataMatrix");
}

CodeSymbology symbologyFromKey(const QString &key)
{
    // Only "QR", in any case, gives QR; every other key, the empty one included, gives Data
    // Matrix.
    return key.compare(QLatin1String("QR"), Qt::CaseInsensitive) == 0 ? CodeSymbology::Qr : CodeSymbology::DataMatrix;
}

void Barcode::place(double x, double y, double side, std::vector<QRectF> &out) const
{
    if (modules <= 0)
        return;
    // The square holds the modules plus a quiet zone on each side: a 21-module QR code with quiet
    // zone 2 in a 25 mm square gets 1 mm per module and starts 2 mm in from x and y.
    const double m = side / (modules + 2 * quietZone);
    const double x0 = x + quietZone * m;
    const double y0 = y + quietZone * m;
    for (const QRectF &r : dark)
        out.emplace_back(x0 + r.x() * m, y0 + r.y() * m, r.width() * m, r.height() * m);
}

Barcode encodeBarcode(const QString &text, CodeSymbology symbology)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw AppError(QStringLiteral("The code \"%1\" could not be made: out of memory.").arg(text));
    symbol->symbology = symbology == CodeSymbology::Qr ? BARCODE_QRCODE : BARCODE_DATAMATRIX;
    if (symbology == CodeSymbology::DataMatrix)
        symbol->option_3 = DM_SQUARE; // square symbols only: a label's code has a square of its own
    // No human-readable text, whitespace or border, so the vector output is the symbol alone and
    // place adds the quiet zone itself.
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->whitespace_height = 0;
    symbol->border_width = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<int>(data.size()));
    // Statuses below ZINT_ERROR are warnings and let the code through.
    if (status >= ZINT_ERROR)
        throw AppError(
            QStringLiteral("The code \"%1\" could not be made: %2").arg(text, QString::fromLatin1(symbol->errtxt)));

    // libzint's vector output: rectangles of dark modules (a row's runs joined), in its own units.
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        throw AppError(
            QStringLiteral("The code \"%1\" could not be drawn: %2").arg(text, QString::fromLatin1(symbol->errtxt)));
    Barcode code;
    code.modules = symbol->width;
    code.quietZone = symbology == CodeSymbology::Qr ? 2 : 1;
    // The vector's units per module; dividing each rectangle by it gives module units, so a vector
    // width of 42 over 21 modules means 2 units per module.
    const double unit = symbol->vector->width / symbol->width;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour == -1)
            code.dark.emplace_back(r->x / unit, r->y / unit, r->width / unit, r->height / unit);
    if (symbol->rows != symbol->width)
        throw AppError(QStringLiteral("The code \"%1\" came out %2 x %3 modules, not square.")
                           .arg(text)
                           .arg(symbol->width)
                           .arg(symbol->rows));
    return code;
}

} // namespace brevanta

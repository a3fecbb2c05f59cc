#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace brevanta
{

// The 2D codes a label can carry.
enum class CodeSymbology { DataMatrix, Qr };

// The caption of a symbology ("Data Matrix", "QR Code") and its settings word.
QString symbologyCaption(CodeSymbology symbology);
QString symbologyKey(CodeSymbology symbology);
CodeSymbology symbologyFromKey(const QString &key);

// A code drawn by libzint as dark modules: rectangles in module units (runs
// of modules of a row joined), the symbol's size in modules, and the quiet
// zone around it that readers need, in modules.
struct Barcode {
    int modules = 0; // width and height (both codes are square here)
    int quietZone = 0;
    std::vector<QRectF> dark;

    // The rectangles placed in a square of side mm whose top left is at
    // (x, y), the quiet zone inside the square.
    void place(double x, double y, double side, std::vector<QRectF> &out) const;
};

// Encodes text; throws AppError with libzint's reason when it cannot.
Barcode encodeBarcode(const QString &text, CodeSymbology symbology);

} // namespace brevanta

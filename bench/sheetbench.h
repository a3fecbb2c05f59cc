#pragma once

#include "import/importpreview.h"

namespace brevanta
{

class DataModule;

// Spreadsheet files: the strain wizard's rows written to a 10,000-row .xlsx
// (not timed), then read, matched, checked, imported and the grid reloaded
// (timed; the import is undone afterwards); and the strain grid written to
// an .xlsx file.
struct SheetFigures {
    double import10k = 0;
    double exportGrid = 0;
};
SheetFigures spreadsheetFigures(DataModule &dmod, const BoxLines &pasted);

} // namespace brevanta

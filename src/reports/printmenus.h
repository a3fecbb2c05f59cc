#pragma once

#include "core/kind.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace brevanta
{

enum class ReportScope { All, CurrentView, Selected };
enum class ReportOutput { Preview, Pdf, Export };
enum class ExportFormat { Pdf, Html, Csv, Rtf, Text, Tiff, Jpeg, Bmp, Gif, Xlsx };
inline constexpr int kExportFormatCount = 10;
// The formats in the order the Export menus list them (the spreadsheet
// beside CSV, the page images after a separator before TIFF).
inline constexpr ExportFormat kExportMenuOrder[kExportFormatCount] = {
    ExportFormat::Pdf,  ExportFormat::Html, ExportFormat::Csv,  ExportFormat::Xlsx, ExportFormat::Rtf,
    ExportFormat::Text, ExportFormat::Tiff, ExportFormat::Jpeg, ExportFormat::Bmp,  ExportFormat::Gif};

// The caption of a format item ("PDF", "HTML", ..., "Simple text", ...).
QString exportFormatCaption(ExportFormat format);

// One print menu: the grid and report data set it prints, its two
// templates and the captions that differ between menus.
struct PrintMenuSpec {
    const char *name; // StrainPrintPopup, ...
    Kind kind;
    bool custom;
    const char *grid;
    const char *dataSet;
    const char *overview;
    const char *detail;
    const char *allItem;           // the "All" item of the report and Create PDF groups
    const char *allExportOverview; // ... of Export / Overview
    const char *allExportDetail;   // ... of Export / Detailed
    const char *selectedDetail;    // the third item of "Detailed report"
    bool exportSelectedFirst;      // Export lists "All", "Selected", "Current view"
};
const std::vector<PrintMenuSpec> &printMenus();
// The menu of a grid's page (custom: the custom list's); nullptr when it has none.
const PrintMenuSpec *printMenuFor(Kind kind, bool custom);
int printMenuIndex(const PrintMenuSpec &spec);

// One command of a print menu.
struct ReportCommand {
    int menu = 0;
    bool detailed = false;
    ReportScope scope = ReportScope::All;
    ReportOutput output = ReportOutput::Preview;
    ExportFormat format = ExportFormat::Pdf;
};

// Builds a print menu's tree: "Overview report" and "Detailed report" with
// their three scopes, "Create PDF" with "Overview PDF" and "Detailed PDF",
// and "Export" with "Overview" and "Detailed", each scope holding the nine
// formats. Every item calls run with its command.
QMenu *buildPrintMenu(int menu, QWidget *parent, const std::function<void(const ReportCommand &)> &run);

} // namespace brevanta

// The spreadsheet figures of the benchmark: a 10,000-row .xlsx imported, the
// strain grid exported.

#include "sheetbench.h"

#include "benchtools.h"

#include "browse/gridexport.h"
#include "browse/recordgrid.h"
#include "components/sheetwriter.h"
#include "data/datamodule.h"
#include "import/importrun.h"
#include "import/sheetfile.h"

#include <QDir>
#include <QElapsedTimer>

namespace brevanta
{

SheetFigures spreadsheetFigures(DataModule &dmod, const BoxLines &pasted)
{
    SheetFigures figures;
    const ImportKind &kind = importKind(Kind::Strain);
    const QString folder = QDir::temp().filePath(QStringLiteral("brevanta-bench-sheets"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString in = QDir(folder).filePath(QStringLiteral("strains-in.xlsx"));
    {
        SheetWriter sheet(in, QStringLiteral("Strains"));
        const std::vector<int> boxes{1, 0, 6, 2, 3}; // headings in another order than the boxes
        QStringList headings;
        for (int b : boxes)
            headings << QString::fromUtf8(kind.boxes[static_cast<size_t>(b)].caption);
        sheet.addHeadings(headings);
        // The line count of pasted box 0 sets how many rows the sheet gets.
        for (qsizetype r = 0; r < pasted[0].size(); ++r) {
            QStringList row;
            for (int b : boxes)
                row << pasted[static_cast<size_t>(b)].value(r);
            sheet.addRow(row);
        }
        sheet.finish();
    }
    QList<int> ids;
    // The timed part runs end to end: reading the file, matching its table, building the preview
    // with fixed values, importing and reloading the strains.
    figures.import10k = bench::timeOnce([&] {
        const auto read = SheetFile::read(in, {});
        const TableFill fill = matchTable(kind, read->table, true);
        PreviewTable preview = buildPreview(kind, fill.lines, QStringLiteral("Yeast"), QStringLiteral("-80"));
        // The new record ids are kept so the import can be undone after timing.
        ids = runImport(kind, preview, ImportValues{1, 1, QString()});
        dmod.reload(Kind::Strain);
    });
    // Undoing and reloading outside the timer put the strains back as they were, so the grid
    // export writes the rows it would have without the import.
    undoImport(kind, ids);
    dmod.reload(Kind::Strain);

    RecordGrid grid(dmod, QStringLiteral("StrainGrid"));
    const QString outFile = QDir(folder).filePath(QStringLiteral("strains-out.xlsx"));
    figures.exportGrid =
        bench::timeOnce([&] { GridExport::writeSpreadsheet(grid, outFile, QStringLiteral("Strains")); });
    // Removes both the input and the exported file.
    QDir(folder).removeRecursively();
    return figures;
}

} // namespace brevanta

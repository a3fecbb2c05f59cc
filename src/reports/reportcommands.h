#pragma once

#include "reports/printmenus.h"
#include "reports/reportdata.h"
#include "reports/reportwriter.h"

#include <optional>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace brevanta
{

class DataModule;
class ReportLayout;
class ReportWriter;

// The report holder: the report data sets, the templates and the writers of
// every format, and the commands of the eleven print menus. Every command
// sets the range it needs, narrows to the selected rows for "Selected" and
// always restores the grid's rows before it returns.
class ReportCommands
{
public:
    // The options of an export: which pages, and whether to open the file
    // afterwards (off unless the user ticks it).
    struct ExportOptions {
        enum class Pages { All, Current, Listed };
        Pages pages = Pages::All;
        QString listed; // "1-3, 5" for Listed
        bool openAfterwards = false;
    };

    // What the commands need of the main window.
    struct Hooks {
        // The IDs of a grid's selected rows, in the order they were selected.
        std::function<QList<int>(const QString &grid)> selectedIds;
        // Stops and resumes a grid's repainting while its rows are walked or narrowed.
        std::function<void(const QString &grid, bool suspended)> suspendGrid;
        // Shows and hides the busy window around a file report.
        std::function<void(bool busy)> busy;
        // Shows a laid-out report (default: the modal print preview).
        std::function<void(const ReportLayout &report)> preview;
        // Pages written so far of a file report.
        std::function<void(int done, int total)> progress;
        // The options dialog of a format ("PDF", "HTML", ...); nullopt when
        // cancelled. Without it every export writes all pages.
        std::function<std::optional<ExportOptions>(const QString &format)> exportOptions;
    };

    ReportCommands(DataModule &dmod, Hooks hooks, QWidget *dialogParent = nullptr);
    ~ReportCommands();

    ReportDataSets &dataSets() { return m_sets; }
    Hooks &hooks() { return m_hooks; }

    // The print menu of that number, built on first use.
    QMenu *menu(int index);

    // Runs a command of a print menu; throws AppError (the grid's rows are back).
    void run(const ReportCommand &command);

    // What the last command printed (for tests and the status of the window).
    struct Run {
        QString menu;
        QString templateName;
        ReportOutput output = ReportOutput::Preview;
        ExportFormat format = ExportFormat::Pdf;
        QList<int> ids; // the records printed, in order
        int pages = 0;
        QString file;
        QString statement; // the narrowing statement, empty when none
    };
    const Run &lastRun() const { return m_last; }

    // A writer for the format, nullptr when the format cannot be written yet.
    static std::unique_ptr<ReportWriter> writerFor(ExportFormat format, const QString &fileName);
    // The save dialog's filter ("Description|*.ext") and suffix of a format.
    static QString fileFilter(ExportFormat format);
    static QString fileSuffix(ExportFormat format);

    // The modal print preview with print, page setup, zoom, page navigation
    // and export of the previewed pages to every format.
    void showPreview(const ReportLayout &report);

    // An export as the user asked for it: format, options and file.
    struct ExportRequest {
        ExportFormat format = ExportFormat::Pdf;
        ExportOptions options;
        QString file;
    };
    // Asks the format's options and the file name; nullopt when cancelled.
    std::optional<ExportRequest> askExport(ExportFormat format);
    // Writes the selected pages of a report (currentPage from 1); throws AppError.
    void writeExport(const ReportLayout &report, const ExportRequest &request, int currentPage);
    // Opens the written file (the first page's file of a per-page format) when asked to.
    void openAfterwards(const ExportRequest &request, int firstPage);

private:
    void produce(const ReportCommand &command, const std::function<void(const ReportLayout &)> &use);

    DataModule &m_dmod;
    Hooks m_hooks;
    QWidget *m_parent;
    ReportDataSets m_sets;
    std::vector<QMenu *> m_menus;
    Run m_last;
};

} // namespace brevanta

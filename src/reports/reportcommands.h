#pragma once

#include "core/prompter.h"
#include "reports/printmenus.h"
#include "reports/reportdata.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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
        // Pages written so far of a file report, of the pages it writes.
        std::function<void(int done, int total)> progress;
    };

    ReportCommands(DataModule &dmod, Hooks hooks, QWidget *dialogParent = nullptr);
    ~ReportCommands();

    ReportDataSets &dataSets() { return m_sets; }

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
        QString statement;      // the narrowing statement, empty when none
        bool cancelled = false; // the user stopped the writing: no file
    };
    const Run &lastRun() const { return m_last; }

    // The writer of a format, writing to fileName.
    static std::unique_ptr<ReportWriter> writerFor(ExportFormat format, const QString &fileName);
    // The save dialog's filter ("Description|*.ext") and suffix of a format.
    static QString fileFilter(ExportFormat format);
    static QString fileSuffix(ExportFormat format);

    // The modal print preview with print, page setup, zoom and page
    // navigation, and export of its pages through exporter when given.
    static void showPreview(const ReportLayout &report, QWidget *parent, ReportCommands *exporter = nullptr);

    // An export as the user asked for it: format, options and file.
    using ExportOptions = Prompter::ExportOptions;
    struct ExportRequest {
        ExportFormat format = ExportFormat::Pdf;
        ExportOptions options;
        QString file;
    };
    // Asks the format's options and the file name through the dialog
    // interface; nullopt when either is cancelled.
    static std::optional<ExportRequest> askExport(ExportFormat format);
    // Writes the chosen pages of a report (currentPage from 1), showing
    // progress; throws AppError and writes nothing for pages it lacks.
    // Returns the file to open afterwards (a per-page format's first file).
    QString writeExport(const ReportLayout &report, const ExportRequest &request, int currentPage);
    // Opens the file written when the options ask for it.
    static void openAfterwards(const ExportRequest &request, const QString &file);

    // The export of a report already laid out (the preview's Export
    // button): asks, writes and opens as a menu's Export item does; errors
    // are shown, never thrown.
    void exportReport(const ReportLayout &report, ExportFormat format, int currentPage);
    // The nine formats as a menu whose items export the report; currentPage
    // tells the page shown (from 1) when an item is chosen. The report must
    // outlive the menu (give the menu the preview window as parent).
    QMenu *exportMenu(const ReportLayout &report, QWidget *parent, const std::function<int()> &currentPage);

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

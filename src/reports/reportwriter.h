#pragma once

#include "core/errors.h"
#include "core/workprogress.h"
#include "reports/reportpage.h"

#include <QList>
#include <QString>

#include <functional>

class QPainter;

namespace brevanta
{

class ReportLayout;

// "The file "name" cannot be written." with the reason on a line of its own.
AppError cannotWrite(const QString &fileName, const QString &why = {});

// Which pages a writer gets: all, or a list of page numbers (from 1).
struct PageSelection {
    QList<int> pages; // empty: all
    bool includes(int number) const { return pages.isEmpty() || pages.contains(number); }
    // "1-3, 5": the numbers it names; nullopt-like empty list with ok false on a bad text.
    static PageSelection parse(const QString &text, bool *ok = nullptr);
};

// One output format over the laid-out pages. A report is handed to the
// writer page by page, in order, so no format holds more than one page.
class ReportWriter
{
public:
    virtual ~ReportWriter() = default;
    // Opens the output; throws AppError naming the file when it cannot.
    virtual void begin(const ReportLayout &report) = 0;
    virtual void writePage(const Page &page) = 0;
    // Completes the output; throws AppError when it cannot be completed.
    virtual void finish() = 0;
};

// Lays out the selected pages one at a time and hands each to the writer.
// progress (optional) gets the pages done and the pages to do; returns the
// number of pages written. When work (optional) is cancelled the writer is
// left unfinished, so nothing of the output is kept, and Cancelled is thrown.
int writeReport(const ReportLayout &report, ReportWriter &writer, const PageSelection &pages = {},
                const std::function<void(int done, int total)> &progress = {}, WorkProgress *work = nullptr);

// Paints a laid-out page on a device of the given resolution, its top left
// corner at the painter's origin.
void paintPage(QPainter &painter, const Page &page, double dpi);

} // namespace brevanta

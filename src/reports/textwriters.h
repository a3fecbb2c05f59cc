#pragma once

#include "core/safefile.h"
#include "reports/reporttemplate.h"
#include "reports/reportwriter.h"

#include <QString>

namespace brevanta
{

// The base of the writers that write one file as they go. The file takes
// the place of one of that name only when it is complete: a failed export
// leaves the old file as it was.
class FileReportWriter : public ReportWriter
{
public:
    explicit FileReportWriter(const QString &fileName) : m_file(fileName, cannotWrite) {}
    void begin(const ReportLayout &report) override;
    void finish() override;

protected:
    void write(const QString &text);
    void writeBytes(const QByteArray &bytes);
    virtual void start(const ReportLayout &report) = 0;
    virtual void end() {}
    SafeFile m_file;
};

// One HTML file, UTF-8: every page a block of its size, every text box
// where it was placed, in its font; lines as thin rules. No script, no
// outside resources. A value cut in print is written whole, shown in the
// lines of its box with "…" and whole as the box's tooltip.
class HtmlReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;

protected:
    void start(const ReportLayout &report) override;
    void end() override;
};

// CSV, UTF-8 with a byte-order mark: the heading row (each field's heading
// or label as the template prints it), then one row per record with every
// field whole (as the field held it, not wrapped or cut), in the template's
// order, separated by ";" and quoted where a value holds the separator, a
// quote or a line break. No title, no page header or footer.
class CsvReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;
    static QString quoted(const QString &value);
    // The headings of a template's fields, in the order of the CSV columns.
    static QStringList headings(const ReportTemplate &tmpl);

protected:
    void start(const ReportLayout &report) override;

private:
    bool m_pagePerRecord = false;
};

// Simple text, UTF-8: every printed line of the page with its parts at
// their columns, no frame characters, empty lines dropped. A value cut in
// print is written whole on its box's first line.
class TextReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;

protected:
    void start(const ReportLayout &) override {}
};

} // namespace brevanta

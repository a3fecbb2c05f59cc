#pragma once

#include "core/safefile.h"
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
// outside resources.
class HtmlReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;

protected:
    void start(const ReportLayout &report) override;
    void end() override;
};

// CSV, UTF-8 with a byte-order mark: one row per printed line of a band,
// values in the order of their boxes (as the field held them, not wrapped),
// separated by ";" and quoted where a value holds the separator, a quote or
// a line break. The template's own texts of the page header (title,
// headings) are written once, the page footer's never.
class CsvReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;
    static QString quoted(const QString &value);

protected:
    void start(const ReportLayout &report) override;

private:
    bool m_headerDone = false;
};

// Simple text, UTF-8: every printed line of the page with its parts at
// their columns, no frame characters, empty lines dropped.
class TextReportWriter : public FileReportWriter
{
public:
    using FileReportWriter::FileReportWriter;
    void writePage(const Page &page) override;

protected:
    void start(const ReportLayout &) override {}
};

} // namespace brevanta

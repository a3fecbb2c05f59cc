#pragma once

#include "reports/reportcommands.h"

class QWidget;

namespace brevanta
{

// The options dialog of an export: all pages, the current page or listed
// pages, and whether to open the file afterwards (off unless ticked).
// Nullopt when cancelled.
std::optional<ReportCommands::ExportOptions> askExportOptions(const QString &format, QWidget *parent);

} // namespace brevanta

#pragma once

#include <QLoggingCategory>

// The program's log categories. Their messages are at debug level and are
// off by default; QT_LOGGING_RULES turns them on, for example
//   QT_LOGGING_RULES="brevanta.*.debug=true" brevanta
// brevanta.db:     failing statements, opening and closing connections, long reads
// brevanta.update: the update check and the download
// brevanta.report: report output and the time long exports take
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace brevanta
{
// Work that takes longer than this many milliseconds has its time logged.
inline constexpr qint64 kLongWorkMs = 500;
} // namespace brevanta

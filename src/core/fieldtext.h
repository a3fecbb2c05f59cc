#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brevanta
{

// The time stamp of a new row: the regional short date, one blank and the
// regional long time (without a time-zone name, which the 25 characters of
// the column do not hold); only the date at exactly midnight.
QString TimeStamp(const QDateTime &at = QDateTime::currentDateTime());

// A date as regional short-date text (the purchase date of a new inventory item).
QString ShortDateText(const QDate &date);

// The integer a number box holds (blanks around it allowed), or nothing.
std::optional<int> StrToInt(const QString &text);

// "'12a' is not a valid integer value"
QString invalidIntegerMessage(const QString &text);

} // namespace brevanta

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brevanta
{

// The time stamp of a new row, "yyyy-MM-dd HH:mm:ss" whatever the language:
// regional formats can be longer than the 25 characters of the column (the
// Canadian French long time alone is "14 h 55 min 59 s"), and the engine would
// then refuse every new row.
QString timeStamp(const QDateTime &at = QDateTime::currentDateTime());

// A date as regional short-date text (the purchase date of a new inventory item).
QString shortDateText(const QDate &date);

// The number of characters of a text as the database counts them: code
// points, so a character outside the basic plane (an emoji) counts once,
// not as the two UTF-16 units QString::size() gives.
int characterCount(const QString &text);

// The integer a number box holds (blanks around it allowed), or nothing; a
// control character in it (a NUL typed or pasted) makes it no number.
std::optional<int> textToInt(const QString &text);

// "'12a' is not a valid integer value", control characters shown visibly.
QString invalidIntegerMessage(const QString &text);

// The text with its control characters shown as visible signs (NUL as the
// sign for it, U+2400), for messages that quote what was typed.
QString visibleControls(const QString &text);
// The text without its control characters (NUL, tab, line breaks, ...).
QString withoutControls(const QString &text);

} // namespace brevanta

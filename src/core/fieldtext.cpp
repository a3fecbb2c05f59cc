#include "core/fieldtext.h"

#include <QLocale>

#include <algorithm>

namespace brevanta
{

QString timeStamp(const QDateTime &at)
{
    // A format string of digits only: the same text under every locale.
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString shortDateText(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

int characterCount(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

namespace
{
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}
} // namespace

std::optional<int> textToInt(const QString &text)
{
    const QString number = text.trimmed();
    // The conversion stops at a NUL ("12<NUL>3" would be 12): a control
    // character inside the number makes it no number.
    if (std::any_of(number.cbegin(), number.cend(), isControl))
        return std::nullopt;
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString invalidIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(visibleControls(text));
}

QString visibleControls(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode()); // the control pictures: NUL shows as U+2400
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
        else if (isControl(c))
            c = QChar(0xfffd);
    }
    return out;
}

QString withoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isControl(c))
            out += c;
    return out;
}

} // namespace brevanta

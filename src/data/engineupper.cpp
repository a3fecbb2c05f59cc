/*
 * Code-point arithmetic gives Greek ypogegrammeni letters their prosgegrammeni capitals;
 * everything else goes through QChar::toUpper.
 */
#include "data/engineupper.h"

#include <QChar>

namespace brevanta
{

char32_t engineUpper(char32_t c)
{
    if ((c >= 0x1F80 && c <= 0x1FAF && (c & 0xF) < 8))
        return c + 8;
    if (c == 0x1FB3 || c == 0x1FC3 || c == 0x1FF3)
        return c + 9;
    return QChar::toUpper(c);
}

} // namespace brevanta

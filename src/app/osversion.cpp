/*
 * Returns the running system's display name, and picks the classic grid look for names containing
 * XP, 2003 or Vista.
 */
#include "app/osversion.h"

#include <QSysInfo>

namespace brevanta
{

QString osDisplayName()
{
    return QSysInfo::prettyProductName();
}

bool wantsClassicGridLook(const QString &osName)
{
    const QString lower = osName.toLower();
    // Only the "2003" test is case-sensitive; the other two compare the lower-cased name, so "XP"
    // and "Vista" match in any case.
    return lower.contains(QLatin1String("xp")) || osName.contains(QLatin1String("2003")) ||
           lower.contains(QLatin1String("vista"));
}

} // namespace brevanta

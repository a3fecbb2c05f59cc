#pragma once

#include <QString>

namespace brevanta
{

// The display name of the running operating system ("Debian GNU/Linux 12
// (bookworm)", "Windows 10 Version 22H2").
QString osDisplayName();

// Whether a system of that name draws the grids' themes badly, so the grids
// take the classic, unthemed look: Windows XP, Server 2003 and Vista.
bool wantsClassicGridLook(const QString &osName);

} // namespace brevanta

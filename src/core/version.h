#pragma once

#include <QString>
#include <QVersionNumber>

namespace brevanta
{

// The program's one version number, MAJOR.MINOR.PATCH, set by the build
// (the CMake project version). The main window, --version, the about box and
// the update check all show or compare this one.
QString programVersion();

// A version number of exactly three parts of digits ("5.0.10"); a null
// QVersionNumber for anything else ("5", "5.0", "5.0.1a", "").
QVersionNumber parseVersion(const QString &text);

} // namespace brevanta

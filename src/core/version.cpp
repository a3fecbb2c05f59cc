/*
 * Gives the program's version text, fixed by the build, and checks that a version text is exactly
 * three numeric parts.
 */
#include "core/version.h"

#include <QRegularExpression>

#ifndef BREVANTA_VERSION
#error "BREVANTA_VERSION is set by the build"
#endif

namespace brevanta
{

QString programVersion()
{
    return QStringLiteral(BREVANTA_VERSION);
}

QVersionNumber parseVersion(const QString &text)
{
    // Each part is one to nine digits, so every part fits an int; "5.0.10" passes, while "5.0" and
    // "5.0.1a" give a null version.
    static const QRegularExpression shape(QStringLiteral("^\\d{1,9}\\.\\d{1,9}\\.\\d{1,9}$"));
    if (!shape.match(text).hasMatch())
        return QVersionNumber();
    return QVersionNumber::fromString(text);
}

} // namespace brevanta

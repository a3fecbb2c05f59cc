/*
 * Turns the engine's "unsupported on-disk structure" refusal into a plain explanation for the
 * user. explain first checks that the engine text is that refusal. It then asks foundVersion for
 * the structure version, taken from the message's "found N.M" or else from the file's header.
 * engineVersion maps that version to the engine release that writes it. The result is either a
 * newer-engine message or gbak backup-and-restore steps, with file names placed beside the
 * original. The functions keep no state and only read the file.
 */
#include "data/diskstructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace brevanta
{
namespace DiskStructure
{

QString foundVersion(const QString &path, const QString &engineText)
{
    // The first "found" followed by digits and an optional ".digits" is matched. For example,
    // "found 11.2" gives captures "11" and "2", returned as "11.2"; "found 11" gives "11".
    static const QRegularExpression found(QStringLiteral(R"(found\s+(\d+)(?:\.(\d+))?)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = found.match(engineText);
    if (m.hasMatch())
        return m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + QLatin1Char('.') + m.captured(2);
    // The header page: the structure's major version at byte 18, marked by the top bit.
    QFile file(path);
    // A file that cannot be opened, or one shorter than 20 bytes, gives an empty string; explain
    // then names a generic engine.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(20);
    if (header.size() < 20)
        return {};
    // Bytes 18 and 19 are read low byte first, and the mask drops the marking top bit. The header
    // therefore yields only a major version with no minor part.
    const int version = static_cast<unsigned char>(header[18]) | (static_cast<unsigned char>(header[19]) << 8);
    return QString::number(version & 0x7FFF);
}

QString engineVersion(const QString &structure)
{
    // Exact "major.minor" entries are searched first, and bare-major entries serve only as
    // fallbacks. So "11.2" matches its own row, while "11" lands on "Firebird 2.x".
    static const struct {
        const char *ods;
        const char *engine;
    } kVersions[] = {
        {"8", "InterBase 4"},     {"9", "InterBase 5"},      {"10.0", "Firebird 1.0"}, {"10.1", "Firebird 1.5"},
        {"10", "Firebird 1.x"},   {"11.0", "Firebird 2.0"},  {"11.1", "Firebird 2.1"}, {"11.2", "Firebird 2.5"},
        {"11", "Firebird 2.x"},   {"12.0", "Firebird 3.0"},  {"12", "Firebird 3.0"},   {"13.0", "Firebird 4.0"},
        {"13.1", "Firebird 5.0"}, {"13", "Firebird 4 or 5"},
    };
    for (const auto &v : kVersions)
        if (structure == QLatin1String(v.ods))
            return QString::fromLatin1(v.engine);
    // When no exact entry exists, only the major is tried. For example, "11.3" falls to "11" and
    // gives "Firebird 2.x"; "7.0" matches nothing and then gives the early InterBase text.
    const QString major = structure.section(QLatin1Char('.'), 0, 0);
    for (const auto &v : kVersions)
        if (major == QLatin1String(v.ods))
            return QString::fromLatin1(v.engine);
    // toInt gives 0 for a non-number, so a non-numeric major reaches the generic text, as does 8
    // or above with no entry (e.g. "14").
    const int n = major.toInt();
    if (n > 0 && n < 8)
        return QStringLiteral("an early InterBase");
    return QStringLiteral("another Firebird or InterBase version");
}

QString explain(const QString &path, const QString &engineText)
{
    // Any other error text returns empty, leaving the caller to show the engine's message as it
    // is.
    if (!engineText.contains(QLatin1String("unsupported on-disk structure"), Qt::CaseInsensitive))
        return {};
    const QString structure = foundVersion(path, engineText);
    const QString writer =
        structure.isEmpty() ? QStringLiteral("another Firebird or InterBase version") : engineVersion(structure);
    const QString file = QDir::toNativeSeparators(path);
    // Both file names sit in the original's folder. completeBaseName drops only the last suffix,
    // so "/data/shop.gdb" gives "shop.fbk" and "shop-converted.fdb", each shown in native
    // separators.
    const QString backup = QDir::toNativeSeparators(QFileInfo(path).path() + QLatin1Char('/') +
                                                    QFileInfo(path).completeBaseName() + QStringLiteral(".fbk"));
    const QString converted =
        QDir::toNativeSeparators(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                                 QStringLiteral("-converted.fdb"));
    // An empty structure gives major 0 here, which takes the older-engine text below.
    const int major = structure.section(QLatin1Char('.'), 0, 0).toInt();
    const QString what =
        structure.isEmpty() ? writer : writer + QStringLiteral(" (on-disk structure ") + structure + QLatin1Char(')');
    // Only majors above 12 are called newer; every other case, including an unknown version, gets
    // the conversion instructions.
    if (major > 12)
        return QStringLiteral("The file was written by a newer database engine, %1, than the one Brevanta uses "
                              "(Firebird 3.0). Nothing in the file has been changed.\n\nOpen it with a Brevanta "
                              "built for %2, or make a backup with that version's gbak and restore it with an "
                              "older target version if that version supports it.")
            .arg(what, writer);
    // QString::arg with several arguments replaces every occurrence of a marker, so %1 and %4 each
    // appear twice in the commands.
    return QStringLiteral("The file \"%1\" was written by an older database engine, %2, whose files this version "
                          "(Firebird 3.0) cannot open. Nothing in the file has been changed.\n\nTo convert it, make a "
                          "backup with the gbak program of %3:\n    gbak -b -user sysdba \"%1\" \"%4\"\nthen restore "
                          "that backup with the gbak of Firebird 3.0 into a new file:\n    gbak -c -user sysdba \"%4\" "
                          "\"%5\"\nand open the new file with \"Change database..\".")
        .arg(file, what, writer, backup, converted);
}

} // namespace DiskStructure
} // namespace brevanta

#include "core/filecopy.h"

#include "core/errors.h"
#include "core/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevanta
{

namespace
{

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The file system's reason ("No such file or directory", "No space left on device").
QString reason(const QFile &file)
{
    QString text = file.errorString();
    if (text.isEmpty())
        text = QStringLiteral("unknown reason");
    return text;
}

} // namespace

void copyFile(const QString &from, const QString &to, const QString &targetName)
{
    const QString named = targetName.isEmpty() ? to : targetName;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(shown(from), reason(in)));

    const QFileInfo folder(QFileInfo(to).absolutePath());
    if (!folder.exists())
        throw AppError(QStringLiteral("The folder \"%1\" does not exist.").arg(shown(folder.filePath())));
    if (!folder.isDir())
        throw AppError(QStringLiteral("\"%1\" is not a folder.").arg(shown(folder.filePath())));

    // Written beside the target and put in its place when complete: a full
    // disk leaves an old file of that name as it was.
    SafeFile out(to, [&named](const QString &, const QString &why) {
        return AppError(QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(named), why));
    });
    out.begin();
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            throw AppError(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(shown(from), reason(in)));
        if (got == 0)
            break;
        out.put(QByteArray::fromRawData(block.constData(), got));
    }
    out.commit();
}

} // namespace brevanta

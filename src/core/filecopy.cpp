#include "core/filecopy.h"

#include "core/errors.h"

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

    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw AppError(QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(named), reason(out)));

    QString failure;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0) {
            failure = QStringLiteral("The file \"%1\" cannot be read: %2.").arg(shown(from), reason(in));
            break;
        }
        if (got == 0)
            break;
        qint64 done = 0;
        while (done < got) {
            const qint64 put = out.write(block.constData() + done, got - done);
            if (put <= 0)
                break;
            done += put;
        }
        if (done < got) {
            failure = QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(named), reason(out));
            break;
        }
    }
    if (failure.isEmpty() && !out.flush())
        failure = QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(named), reason(out));
    out.close();
    if (failure.isEmpty() && out.error() != QFileDevice::NoError)
        failure = QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(named), reason(out));
    if (!failure.isEmpty()) {
        if (QFileInfo(to).isFile())
            QFile::remove(to);
        throw AppError(failure);
    }
}

} // namespace brevanta

/*
 * Gives tests a folder that can be filled to the last byte: when run as root, a tmpfs of the given
 * size is mounted on a temporary folder and unmounted at destruction. fill writes a filler file
 * until no more fits, and entries lists what else the folder holds.
 */
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace brevanta
{

FullDisk::FullDisk(int kilobytes)
{
    // Without root, or without a temporary folder, nothing is mounted and m_mounted stays false.
    if (::geteuid() != 0 || !m_dir.isValid())
        return;
    m_mounted =
        QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()}) == 0;
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
}

QString FullDisk::filePath(const QString &name) const
{
    return m_dir.filePath(name);
}

void FullDisk::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'x');
    // 512-byte blocks fill most of the space, then single bytes fill the remainder smaller than a
    // block.
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) == 1) {
    }
}

QStringList FullDisk::entries() const
{
    QStringList names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only the files the code under test left behind are returned.
    names.removeAll(QStringLiteral("filler"));
    return names;
}

} // namespace brevanta

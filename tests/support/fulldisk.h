#pragma once

#include <QString>
#include <QTemporaryDir>

namespace brevanta
{

// A small disk that can be filled: a tmpfs mounted on a temporary folder.
// Mounting needs root (as on CI); elsewhere mounted() is false and the test
// skips. Unmounted when it ends.
class FullDisk
{
public:
    explicit FullDisk(int kilobytes = 64);
    ~FullDisk();

    bool mounted() const { return m_mounted; }
    QString filePath(const QString &name) const;
    // Takes every free byte of the disk (a file "filler").
    void fill();
    // The names in the folder, the filler left out.
    QStringList entries() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace brevanta

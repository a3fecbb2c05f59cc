#include "attachbench.h"

#include "benchtools.h"

#include "attachments/attachmentstore.h"
#include "core/errors.h"
#include "data/datamodule.h"
#include "oligofind.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using namespace brevanta;

namespace
{

// Starts the peak of the resident memory again from what is resident now.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The disk's floor under the engine: the same 20 MB written as the engine
// writes a database with forced writes, page by page (16 KB), each page
// waiting for the disk, into a file beside the database.
double syncedPagesMs(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/attach-bench-pages.tmp"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_DSYNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    QByteArray page(16384, 'x');
    QElapsedTimer t;
    t.start();
    bool ok = true;
    for (int i = 0; i < 20 * 64 && ok; ++i)
        ok = ::write(fd, page.constData(), size_t(page.size())) == page.size();
    const double ms = t.nsecsElapsed() / 1e6;
    ::close(fd);
    ::unlink(path.constData());
    return ok ? ms : -1;
}

// A file of 20 MB stored with a strain and read back into a file, as "Add.."
// with "Save" and "Save as.." do; the peak memory of that work beside what
// was resident before it (the file never sits in memory whole).
void attachFigures(DataModule &dmod, QJsonObject &figures, QTextStream &out)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("trace.ab1"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("The benchmark cannot write \"%1\".").arg(source));
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(7);
        for (int mb = 0; mb < 20; ++mb) {
            random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
            f.write(block);
        }
    }
    AttachmentStore store(dmod);
    resetPeak();
    const double before = bench::memoryMb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const int id = store.add(Kind::Strain, 1, source);
    store.saveAs(id, dir.filePath(QStringLiteral("back.ab1")));
    const double ms = t.nsecsElapsed() / 1e6;
    const double growth = bench::memoryMb("VmHWM:") - before;
    store.remove(id);
    const double floor = syncedPagesMs(QFileInfo(dmod.databasePath()).absolutePath());
    out << QStringLiteral("%1 %2 ms (peak memory +%3 MB; the disk's synchronous 16 KB writes of 20 MB: %4 ms)")
               .arg(QStringLiteral("attach 20 MB and read back"), -28)
               .arg(ms, 9, 'f', 1)
               .arg(growth, 0, 'f', 1)
               .arg(floor, 0, 'f', 1)
        << Qt::endl;
    figures[QStringLiteral("attach_20mb_disk_sync_ms")] = std::round(floor * 100.0) / 100.0;
    figures[QStringLiteral("attach_20mb_ms")] = std::round(ms * 100.0) / 100.0;
    figures[QStringLiteral("attach_peak_rss_growth_mb")] = std::round(growth * 100.0) / 100.0;
}

} // namespace

void moreFigures(DataModule &dmod, QJsonObject &figures, QTextStream &out)
{
    oligoFindFigures(figures, out);
    attachFigures(dmod, figures, out);
}

#pragma once

// What every figure of the benchmark is measured with.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace brevanta::bench
{

// The best of runs runs of fn, in milliseconds.
double timeMs(const std::function<void()> &fn, int runs = 3);
// One run of fn, in milliseconds.
inline double timeOnce(const std::function<void()> &fn)
{
    return timeMs(fn, 1);
}

// The engine's own cost of a statement that writes: run it, nothing else.
// Throws DbError.
void plainExec(const QString &sql);

// The engine's own cost: run the statement and read every column of every
// row; returns the rows. Throws DbError.
qint64 plainFetch(const QString &sql);

// A memory figure of this process from /proc/self/status, in MB: "VmHWM:"
// (the peak so far) or "VmRSS:" (now). 0 when it cannot be read.
double memoryMb(const char *key);
inline double peakRssMb()
{
    return memoryMb("VmHWM:");
}

} // namespace brevanta::bench

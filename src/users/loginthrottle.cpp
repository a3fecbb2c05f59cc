/*
 * Counts wrong passwords for the whole run and turns the count into a growing wait. The wait is
 * measured against a replaceable millisecond clock that defaults to one process-wide
 * QElapsedTimer. failed() stores the count and the time of the failure, waitLeft() derives the
 * remaining wait from them, and succeeded() or reset() clear the count.
 */
#include "users/loginthrottle.h"

#include <QElapsedTimer>

#include <algorithm>

namespace brevanta
{

namespace
{
qint64 steadyNow()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}
} // namespace

LoginThrottle::LoginThrottle() : m_clock(steadyNow) {}

void LoginThrottle::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyNow);
}

qint64 LoginThrottle::waitAfter(int failures)
{
    if (failures < 3)
        return 0;
    const int doublings = std::min(failures - 3, 5); // 1, 2, 4, 8, 16, then 30
    return std::min<qint64>(qint64(1000) << doublings, 30000);
}

qint64 LoginThrottle::waitLeft() const
{
    const qint64 wait = waitAfter(m_failures);
    if (wait == 0)
        return 0;
    // For example, a failure at 5000 with a 2000 ms wait leaves 500 ms when read at 6500; from
    // 7000 on, the result is clamped to 0.
    return std::max<qint64>(0, m_lastFailure + wait - m_clock());
}

void LoginThrottle::failed()
{
    ++m_failures;
    m_lastFailure = m_clock();
}

void LoginThrottle::succeeded()
{
    m_failures = 0;
}

void LoginThrottle::reset()
{
    m_failures = 0;
    m_lastFailure = 0;
    m_clock = steadyNow;
}

LoginThrottle &loginThrottle()
{
    static LoginThrottle t;
    return t;
}

} // namespace brevanta

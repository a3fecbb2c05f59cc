#pragma once

#include <QtGlobal>

#include <functional>

namespace brevanta
{

// Slows the guessing of passwords down: after three wrong passwords in one
// run, each further attempt waits 1 s after the last wrong one, then 2 s,
// 4 s ... up to 30 s. The count lives as long as the program (closing and
// reopening the log-in dialog does not reset it); a right password does.
class LoginThrottle
{
public:
    // Milliseconds of a steady clock; tests put in their own.
    using Clock = std::function<qint64()>;

    LoginThrottle();

    void setClock(Clock clock);
    qint64 now() const { return m_clock(); }

    // Milliseconds until the next attempt is allowed; 0 when it is.
    qint64 waitLeft() const;
    // The wait that follows the given number of wrong passwords, in ms.
    static qint64 waitAfter(int failures);

    void failed();
    void succeeded();
    int failures() const { return m_failures; }

    // Back to a fresh run with the steady clock.
    void reset();

private:
    Clock m_clock;
    int m_failures = 0;
    qint64 m_lastFailure = 0;
};

// The program's one throttle.
LoginThrottle &loginThrottle();

} // namespace brevanta

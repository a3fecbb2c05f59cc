#pragma once

#include "core/errors.h"

#include <QString>

namespace brevanta
{

// The progress of long work the user may stop: shown by the dialog interface
// (a progress box with "page x of y" and Cancel in the program, a script in
// tests). The work calls step() after each part; false means stop.
class WorkProgress
{
public:
    WorkProgress() { ++s_running; }
    virtual ~WorkProgress() { --s_running; }
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;
    // done of total parts are finished; false once the user cancelled.
    virtual bool step(int done, int total) = 0;
    // What the box says from now on instead of "Page x of y" ("3.0 MB of 20.0 MB").
    virtual void setText(const QString &) {}
    // Whether long work is under way (its steps let other events run, but
    // nothing may change the rows it works through).
    static bool anyRunning() { return s_running > 0; }

private:
    inline static int s_running = 0;
};

// Long work the user stopped: nothing of it was kept. Commands end quietly
// on it; shown anyway, its text says what happened.
class Cancelled : public AppError
{
public:
    explicit Cancelled(const QString &what) : AppError(what + QStringLiteral(" was cancelled; nothing was written.")) {}
};

} // namespace brevanta

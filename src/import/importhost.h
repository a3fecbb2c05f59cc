#pragma once

#include "core/kind.h"

#include <functional>

namespace brevanta
{

// What the import wizards need from the main window.
class ImportHost
{
public:
    virtual ~ImportHost() = default;

    // The rights gate of a wizard's "Begin" (canWrite, for every kind):
    // false, after the refusal was shown, when it does not pass.
    virtual bool passBeginGate(Kind kind) = 0;
    // The gate of "Undo this import" (that of Delete), with its refusal.
    virtual bool passUndoGate() = 0;
    // After an import: the kind's record page (the inventory wizard runs
    // the page button's command).
    virtual void showRecords(Kind kind) = 0;
    // After an undo removed rows (custom-list counts may have changed).
    virtual void recordsRemoved(Kind) {}
    // Runs step with the splash window shown.
    virtual void withSplash(const std::function<void()> &step) { step(); }
};

} // namespace brevanta

#pragma once

// The parts of the main window that carry out the record commands and the
// custom lists; only TFm's files include this.

#include "app/tfm.h"
#include "app/windowcontext.h"
#include "browse/customlists.h"
#include "records/recordworkflow.h"

namespace brevanta
{

struct TFm::RecordParts {
    RecordParts(TFm &fm, TDMod &dmod, QMenu &customPopup)
        : context(fm), workflow(dmod, context), customLists(dmod, customPopup)
    {
    }
    WindowContext context;
    RecordWorkflow workflow;
    CustomLists customLists;
};

} // namespace brevanta

#pragma once

// The parts of the main window that carry out the record commands and the
// custom lists; only MainWindow's files include this.

#include "app/mainwindow.h"
#include "app/windowcontext.h"
#include "browse/customlists.h"
#include "records/recordworkflow.h"

namespace brevanta
{

struct MainWindow::RecordParts {
    RecordParts(MainWindow &window, DataModule &dmod, QMenu &customPopup)
        : context(window), workflow(dmod, context), customLists(dmod, customPopup)
    {
    }
    WindowContext context;
    RecordWorkflow workflow;
    CustomLists customLists;
};

} // namespace brevanta

#pragma once

class QTabWidget;

namespace brevanta
{

// Hides a page control's tabs for good: the tab bar goes, and Ctrl+Tab and
// Ctrl+Shift+Tab, which a tab widget answers even with its tabs hidden, no
// longer switch pages. Pages then change only through the commands that set
// them up.
void hideTabs(QTabWidget *control);

} // namespace brevanta

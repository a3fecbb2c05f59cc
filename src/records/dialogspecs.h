#pragma once

#include "core/kind.h"

#include <vector>

namespace brevanta
{

// The kinds of controls a record dialog holds.
enum class Ctl {
    Text,       // single-line text box, no length limit
    Number,     // the record number box: a text box in bold blue
    Combo,      // keyed combo box (drop-down list)
    Button,     // push button with a hand cursor
    DatePicker, // date picker with a drop-down calendar
};

// Which list fills a keyed combo box.
enum class ComboList { None, Species, Locations, Plasmids };

// One control: its label caption (nullptr for none), objectName, kind, place
// and size in the client area, the column it shows and writes (nullptr for
// none), and for combos the list that fills it.
struct ControlSpec {
    const char *caption;
    const char *name;
    Ctl type;
    int x, y, w;
    const char *column = nullptr;
    ComboList list = ComboList::None;
    int h = 0;                  // 0: the standard height of the kind of control
    const char *text = nullptr; // a button's caption, a box's initial text
    bool enabled = true;        // false: disabled when the dialog opens
};

// One record dialog: caption, client size, the top of the button panel, the
// label columns, the controls, the tab order after "Cancel" and "Save" (empty:
// the order of the controls) and the control that gets the focus on show
// (nullptr: the first in the tab order, "Cancel").
struct DialogSpec {
    const char *className;
    const char *caption;
    int width, height, panelY;
    int leftLabelX, rightLabelX;
    std::vector<ControlSpec> controls;
    std::vector<const char *> tabOrder;
    const char *focus;
    std::vector<const char *> hidden = {}; // controls built but not shown

    const ControlSpec *control(const char *name) const;
    // Label x for a control: the left column's or the right column's.
    int labelX(const ControlSpec &c) const { return c.x < width / 2 ? leftLabelX : rightLabelX; }
    std::vector<const char *> tabSequence() const;
};

// The dialog of a kind; edit dialogs are the new dialog with their changes.
const DialogSpec &dialogSpec(Kind kind, bool edit);

} // namespace brevanta

// The names assistive technology reads for a dialog's controls, taken from
// the layout description (never guessed from positions), the same for every
// backend:
//
// - a button, group box or label is named by its caption ("&" marks and a
//   trailing colon left out);
// - any other control by the text of the label whose `labelFor` lists it,
//   without a trailing colon or a bracketed hint ("Data (0x00 ~ 0xFF)" names
//   as "Data"), followed by its `nameDetail` ("Data byte 3"); a control no
//   label names is called by its `nameDetail` alone ("Status");
// - where two controls would carry the same name, each one that lies in a
//   group box gets the group's caption in front ("GPS: Set").
//
// This header is safe to include next to <windows.h>.
#pragma once

#include "dialog_kit/dialog_template.h"

#include <string>
#include <vector>

namespace dlgkit {

struct AccessibleName {
    std::string text;    // "" for a control without a name (an icon)
    std::string prefix;  // the group's caption and ": " when it was needed, else ""
    // True when the name is the control's caption, so it changes with it.
    bool followsCaption = false;
};

// One name per control of `dialog`, in template order.
std::vector<AccessibleName> AccessibleNames(const DialogTemplate& dialog);

// The name of a control that follows its caption, once the caption is `caption`.
std::string NameFromCaption(const AccessibleName& name, const std::string& caption);

}  // namespace dlgkit

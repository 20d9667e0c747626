// The accessible names of a dialog's controls as its layout description
// gives them, by control ID, for the programs' naming tests.
#pragma once

#include "dialog_kit/accessible_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

namespace tqr_test {

// Control ID -> name, for the controls with an ID; empty (and a test
// failure) when no template has the ID.
inline std::map<int, std::string> NamesById(int templateId) {
    std::map<int, std::string> names;
    const dlgkit::DialogTemplate* dialog = dlgkit::FindDialogTemplate(templateId);
    if (dialog == nullptr) {
        ADD_FAILURE() << "no template " << templateId;
        return names;
    }
    const auto accessible = dlgkit::AccessibleNames(*dialog);
    for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
        if (dialog->controls[i].id != dlgkit::kNoControlId) names[dialog->controls[i].id] = accessible[i].text;
    }
    return names;
}

}  // namespace tqr_test

// Prints the accessible name the layout description gives each control of
// every dialog the program linked in registers, one control per line:
//   <template ID> TAB <control ID> TAB <kind> TAB <name>
// The accessibility tests compare what the accessibility bus shows with it.
#include "dialog_kit/accessible_names.h"

#include <cstdio>

namespace {
// Templates and pages of both programs lie in this range.
constexpr int kFirstTemplate = 100;
constexpr int kLastTemplate = 299;
}  // namespace

int main() {
    for (int id = kFirstTemplate; id <= kLastTemplate; ++id) {
        const dlgkit::DialogTemplate* dialog = dlgkit::FindDialogTemplate(id);
        if (dialog == nullptr) {
            continue;
        }
        const auto names = dlgkit::AccessibleNames(*dialog);
        for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
            const dlgkit::ControlTemplate& control = dialog->controls[i];
            std::printf("%d\t%d\t%d\t%s\n", id, control.id, static_cast<int>(control.kind), names[i].text.c_str());
        }
    }
    return 0;
}

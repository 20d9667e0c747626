/*
 * Derives a text name for the controls of a dialog template and returns the names in the order of
 * dialog.controls. A button, group box or label is named by its own caption, another control by
 * the label that lists its id. Names are counted in a first pass, and a second pass puts the
 * caption of the enclosing group box in front of those that repeat. That prefix is kept apart as
 * well, so that a changed caption can later be turned into a name of the same form.
 */
#include "dialog_kit/accessible_names.h"

#include <map>

namespace dlgkit {

namespace {

bool CaptionIsName(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::GroupBox || kind == ControlKind::Label;
}

void TrimEnd(std::string* text, const char* characters) {
    // For text that is empty or made up of nothing but these characters the search gives npos, and
    // erasing from 0 then clears it.
    const std::size_t end = text->find_last_not_of(characters);
    text->erase(end == std::string::npos ? 0 : end + 1);
}

// A caption as it is read: without the "&" that marks a mnemonic ("&&" is
// an ampersand) and without a trailing colon.
std::string CaptionText(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Drops the "&" and copies the next character unseen, so "Save && &Close:" becomes "Save &
        // Close". An "&" that ends the caption has nothing to mark and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    TrimEnd(&out, " :");
    return out;
}

// A label's text as a name: the caption without a bracketed hint at its end
// (a range or a unit is not part of what the control is).
std::string LabelText(const std::string& label) {
    std::string text = CaptionText(label);
    if (!text.empty() && text.back() == ')') {
        const std::size_t open = text.rfind('(');
        // A bracket at position 0 is the whole text, so it stays as the name. "Port (1-99):" loses
        // its colon first, then the bracket, and ends as "Port".
        if (open != std::string::npos && open > 0) {
            text.erase(open);
            TrimEnd(&text, " :");
        }
    }
    return text;
}

bool Inside(const DluRect& group, const DluRect& control) {
    // The left, top and right edges must fit, but downwards only the control's top edge counts, so
    // a control that reaches below the box is still inside it.
    return control.x >= group.x && control.y >= group.y && control.x + control.width <= group.x + group.width &&
           control.y < group.y + group.height;
}

// The smallest group box holding the control, or null.
const ControlTemplate* GroupOf(const DialogTemplate& dialog, const ControlTemplate& control) {
    const ControlTemplate* group = nullptr;
    for (const ControlTemplate& candidate : dialog.controls) {
        // Controls are told apart by address, so the control passed in must be an element of
        // dialog.controls, not a copy. The strict "<" below keeps the first of two boxes of equal
        // area.
        if (candidate.kind == ControlKind::GroupBox && &candidate != &control &&
            Inside(candidate.place, control.place) &&
            (group == nullptr ||
             candidate.place.width * candidate.place.height < group->place.width * group->place.height)) {
            group = &candidate;
        }
    }
    return group;
}

}  // namespace

std::vector<AccessibleName> AccessibleNames(const DialogTemplate& dialog) {
    std::map<int, const ControlTemplate*> labelOf;
    for (const ControlTemplate& control : dialog.controls) {
        for (int id : control.labelFor) {
            // emplace does not overwrite: when two labels list the same id, the earlier one names
            // the control.
            labelOf.emplace(id, &control);
        }
    }
    std::vector<AccessibleName> names(dialog.controls.size());
    std::map<std::string, int> uses;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        AccessibleName& name = names[i];
        if (CaptionIsName(control.kind)) {
            name.text = CaptionText(control.text);
            name.followsCaption = true;
        } else if (control.id != kNoControlId && labelOf.count(control.id) != 0) {
            name.text = LabelText(labelOf[control.id]->text);
        }
        if (!control.nameDetail.empty()) {
            name.text = name.text.empty() ? control.nameDetail : name.text + " " + control.nameDetail;
            // With a detail added, the caption alone no longer gives the whole name.
            name.followsCaption = false;
        }
        if (!name.text.empty() && control.kind != ControlKind::Label && control.kind != ControlKind::GroupBox) {
            ++uses[name.text];
        }
    }
    // Needs the finished counts, so it cannot be merged into the loop above. The lookup uses the
    // name before its prefix is added.
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        AccessibleName& name = names[i];
        if (name.text.empty() || control.kind == ControlKind::Label || control.kind == ControlKind::GroupBox ||
            uses[name.text] < 2) {
            continue;
        }
        if (const ControlTemplate* group = GroupOf(dialog, control)) {
            // Two "Port" fields in the boxes "Source" and "Target" become "Source: Port" and
            // "Target: Port". A repeated name outside a group box stays as it is.
            name.prefix = CaptionText(group->text) + ": ";
            name.text = name.prefix + name.text;
        }
    }
    return names;
}

std::string NameFromCaption(const AccessibleName& name, const std::string& caption) {
    return name.prefix + CaptionText(caption);
}

}  // namespace dlgkit

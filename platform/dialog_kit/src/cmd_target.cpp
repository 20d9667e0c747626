/*
 * Finds message handlers by walking a chain of message maps, and runs command handlers through the
 * entry found. The walk starts at the map GetMessageMap returns and follows the base links until
 * the root map, which has none.
 */
#include "dialog_kit/cmd_target.h"

#include "dialog_kit/app.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};
const CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", &CObject::classCObject};

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return &classCCmdTarget;
}

const dlgkit::MessageMap* CCmdTarget::GetThisMessageMap() {
    // The root map holds nothing but the End marker that stops the inner search loop.
    static const dlgkit::MessageMapEntry kEntries[] = {{dlgkit::MapEntryKind::End, 0, 0, nullptr}};
    static const dlgkit::MessageMap kMap = {nullptr, kEntries};
    return &kMap;
}

const dlgkit::MessageMap* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const dlgkit::MessageMapEntry* CCmdTarget::FindMessageEntry(dlgkit::MapEntryKind kind, UINT code, UINT id) const {
    for (const dlgkit::MessageMap* map = GetMessageMap(); map != nullptr; map = map->base ? map->base() : nullptr) {
        for (const dlgkit::MessageMapEntry* e = map->entries; e->kind != dlgkit::MapEntryKind::End; ++e) {
            // Kind, code and id must all be equal. The first match wins, so an entry in a derived
            // class hides the same one in its base.
            if (e->kind == kind && e->code == code && e->id == id) {
                return e;
            }
        }
    }
    return nullptr;
}

bool CCmdTarget::DispatchCommand(UINT code, UINT id) {
    const dlgkit::MessageMapEntry* entry = FindMessageEntry(dlgkit::MapEntryKind::Command, code, id);
    if (entry == nullptr) {
        return false;
    }
    dlgkit::MessageArgs args;
    entry->thunk(this, args);
    return true;
}

// CObject with run-time class names, CCmdTarget and message maps.
//
// A class that handles messages declares DECLARE_MESSAGE_MAP() and lists its
// handlers in its source file, most specific first:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_TIMER()
//       ON_BN_CLICKED(1001, &CMyDlg::OnBnClickedSet)
//       ON_NOTIFY(TCN_SELCHANGE, 1000, &CMyDlg::OnTcnSelchangeTab)
//   END_MESSAGE_MAP()
//
// Lookup goes through the class's entries in order, then its base class's.
// Handlers are named with '&Class::Member'; their signatures are those of MFC
// (checked at compile time).
#pragma once

#include "dialog_kit/types.h"

class CCmdTarget;
class CDC;
class CWnd;

// ---- run-time class names ----------------------------------------------

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    bool IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
            if (c == base) {
                return true;
            }
        }
        return false;
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                 \
    const CRuntimeClass class_name::class##class_name = {#class_name, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                         \
        return RUNTIME_CLASS(class_name);                                                              \
    }

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

// ---- message maps -------------------------------------------------------

namespace dlgkit {

enum class MapEntryKind : unsigned char {
    End,
    Command,  // code: notification code, id: control or command ID
    Notify,   // code: WM_NOTIFY code, id: control ID
    Timer,
    SysCommand,
    Paint,
    QueryDragIcon,
    Destroy,
    Close,
    CtlColor,
    Message,  // code: message number
};

// Arguments handed to a handler thunk.
struct MessageArgs {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    NMHDR* notify = nullptr;
    LRESULT* result = nullptr;
    CDC* dc = nullptr;
    CWnd* control = nullptr;
    UINT ctlColor = 0;
};

using HandlerThunk = LRESULT (*)(CCmdTarget* target, MessageArgs& args);

struct MessageMapEntry {
    MapEntryKind kind;
    UINT code;
    UINT id;
    HandlerThunk thunk;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageMapEntry* entries;
};

// Thunks: one per handler signature. F may be a member of T or of a base.
template <class T, auto F>
LRESULT VoidThunk(CCmdTarget* target, MessageArgs&) {
    (static_cast<T*>(target)->*F)();
    return 0;
}
template <class T, auto F>
LRESULT TimerThunk(CCmdTarget* target, MessageArgs& args) {
    (static_cast<T*>(target)->*F)(static_cast<UINT_PTR>(args.wParam));
    return 0;
}
template <class T, auto F>
LRESULT SysCommandThunk(CCmdTarget* target, MessageArgs& args) {
    (static_cast<T*>(target)->*F)(static_cast<UINT>(args.wParam), args.lParam);
    return 0;
}
template <class T, auto F>
LRESULT NotifyThunk(CCmdTarget* target, MessageArgs& args) {
    (static_cast<T*>(target)->*F)(args.notify, args.result);
    return *args.result;
}
template <class T, auto F>
LRESULT QueryDragIconThunk(CCmdTarget* target, MessageArgs&) {
    return reinterpret_cast<LRESULT>((static_cast<T*>(target)->*F)());
}
template <class T, auto F>
LRESULT CtlColorThunk(CCmdTarget* target, MessageArgs& args) {
    return reinterpret_cast<LRESULT>((static_cast<T*>(target)->*F)(args.dc, args.control, args.ctlColor));
}
template <class T, auto F>
LRESULT MessageThunk(CCmdTarget* target, MessageArgs& args) {
    return (static_cast<T*>(target)->*F)(args.wParam, args.lParam);
}

}  // namespace dlgkit

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override;

    // The first entry of this object's map chain that matches, or null.
    const dlgkit::MessageMapEntry* FindMessageEntry(dlgkit::MapEntryKind kind, UINT code, UINT id) const;
    // Runs the handler of a Command entry (code, id) if there is one.
    bool DispatchCommand(UINT code, UINT id);

protected:
    static const dlgkit::MessageMap* GetThisMessageMap();
    virtual const dlgkit::MessageMap* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                               \
protected:                                                  \
    static const ::dlgkit::MessageMap* GetThisMessageMap(); \
    const ::dlgkit::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                    \
    const ::dlgkit::MessageMap* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                               \
    }                                                             \
    const ::dlgkit::MessageMap* theClass::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass;              \
        using TheBaseClass = baseClass;                           \
        static const ::dlgkit::MessageMapEntry kEntries[] = {
#define END_MESSAGE_MAP()                                                                  \
    { ::dlgkit::MapEntryKind::End, 0, 0, nullptr }                                         \
    }                                                                                      \
    ;                                                                                      \
    static const ::dlgkit::MessageMap kMap = {&TheBaseClass::GetThisMessageMap, kEntries}; \
    return &kMap;                                                                          \
    }

// Commands and control notifications (WM_COMMAND): handler void f().
#define ON_CONTROL(code, id, memberFxn)                                               \
    {::dlgkit::MapEntryKind::Command, static_cast<UINT>(code), static_cast<UINT>(id), \
     &::dlgkit::VoidThunk<ThisClass, memberFxn>},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// Common control notifications (WM_NOTIFY): handler void f(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                               \
    {::dlgkit::MapEntryKind::Notify, static_cast<UINT>(code), static_cast<UINT>(id), \
     &::dlgkit::NotifyThunk<ThisClass, memberFxn>},

// Window messages, bound to the class's handler of the MFC name.
#define ON_WM_TIMER() {::dlgkit::MapEntryKind::Timer, 0, 0, &::dlgkit::TimerThunk<ThisClass, &ThisClass::OnTimer>},
#define ON_WM_SYSCOMMAND() \
    {::dlgkit::MapEntryKind::SysCommand, 0, 0, &::dlgkit::SysCommandThunk<ThisClass, &ThisClass::OnSysCommand>},
#define ON_WM_PAINT() {::dlgkit::MapEntryKind::Paint, 0, 0, &::dlgkit::VoidThunk<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_QUERYDRAGICON()                     \
    {::dlgkit::MapEntryKind::QueryDragIcon, 0, 0, \
     &::dlgkit::QueryDragIconThunk<ThisClass, &ThisClass::OnQueryDragIcon>},
#define ON_WM_DESTROY() {::dlgkit::MapEntryKind::Destroy, 0, 0, &::dlgkit::VoidThunk<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_CTLCOLOR() \
    {::dlgkit::MapEntryKind::CtlColor, 0, 0, &::dlgkit::CtlColorThunk<ThisClass, &ThisClass::OnCtlColor>},

// A message of the program's own (WM_APP + n): handler LRESULT f(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {::dlgkit::MapEntryKind::Message, static_cast<UINT>(message), 0, &::dlgkit::MessageThunk<ThisClass, memberFxn>},

// CWnd, the base of every window and control, with CDC, CPaintDC and CMenu.
//
// A CWnd object is attached to a backend window (its m_hWnd) by DDX_Control,
// by CDialog::Create/DoModal, or temporarily by GetDlgItem. All state of a
// control (text, items, selection, visibility) lives in the backend window;
// every operation on a detached object does nothing and returns the neutral
// value (FALSE, -1, empty text).
//
// All operations must be made on the user-interface thread, except
// SendMessage/PostMessage and the hand-off functions (see app.h).
#pragma once

#include "dialog_kit/backend.h"
#include "dialog_kit/cmd_target.h"
#include "dialog_kit/cstring.h"
#include "dialog_kit/geometry.h"

#include <functional>
#include <map>
#include <memory>

class CWnd;
class CDataExchange;

// Device context: what OnCtlColor and OnPaint draw with.
class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return textColour_; }
    bool HasTextColor() const { return hasTextColour_; }
    int SetBkMode(int mode);
    // Draws an icon; only inside a paint session (CPaintDC).
    BOOL DrawIcon(int x, int y, HICON icon);
    HDC GetSafeHdc() const { return reinterpret_cast<HDC>(paint_); }

protected:
    dlgkit::PaintHandle paint_ = nullptr;

private:
    COLORREF textColour_ = 0;
    bool hasTextColour_ = false;
    int backMode_ = OPAQUE;
};

// Paint session of a window, inside OnPaint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

private:
    dlgkit::NativeHandle window_ = nullptr;
};

// A window's system menu: items may be appended.
class CMenu {
public:
    explicit CMenu(dlgkit::NativeHandle window) : window_(window) {}
    // MF_SEPARATOR, or MF_STRING with a command ID and text.
    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCTSTR text = nullptr);

private:
    dlgkit::NativeHandle window_;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    dlgkit::NativeHandle GetNativeHandle() const { return native_; }
    // The object attached to this window handle, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);

    // ---- text ----
    void SetWindowText(LPCTSTR text);
    void SetWindowText(const char16_t* text);  // UTF-16, shown converted
    void SetWindowText(const wchar_t* text);   // wide, shown converted
    // Copies at most maxCount - 1 bytes and a terminator; returns the bytes copied.
    int GetWindowText(LPTSTR buffer, int maxCount) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;

    // ---- dialog items ----
    // The control with this ID: its attached object, or a temporary object of
    // the control's class (CEdit, CComboBox, ...) that lives as long as the
    // dialog's window. Null when there is no such control.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, LPTSTR buffer, int maxCount) const;
    int GetDlgItemText(int id, CString& text) const;

    // ---- state and geometry (pixels) ----
    BOOL ShowWindow(int showCommand);       // returns whether it was visible before
    BOOL IsWindowVisible() const;           // this window and all its ancestors shown
    BOOL EnableWindow(BOOL enable = TRUE);  // returns whether it was disabled before
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsWindow() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetWindowRect(LPRECT rect) const;  // screen coordinates
    void GetClientRect(LPRECT rect) const;  // 0,0 based
    void ScreenToClient(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    // FALSE: changes are no longer shown one by one; TRUE: what changed
    // meanwhile is shown in one repaint (a batch of list box lines).
    void SetRedraw(BOOL redraw = TRUE);
    CWnd* GetParent() const;
    virtual BOOL DestroyWindow();

    // ---- icons and system menu ----
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    CMenu* GetSystemMenu(BOOL revert);

    // ---- timers ----
    // Starts or restarts window timer `id`; an elapse below 10 ms is raised to
    // 10 ms. Returns id, or 0 if the window does not exist. The callback
    // argument is not supported and must be null (ticks arrive as OnTimer).
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* timerProc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // ---- messages ----
    // Modal message box owned by this window; caption null: the application's name.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);
    // From the UI thread: handled at once. From another thread: handed to the
    // UI thread; returns 0 without waiting when the window is closing or gone.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // ---- message handlers and their default behaviour ----
    afx_msg void OnTimer(UINT_PTR idEvent);             // default: nothing
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);  // default: SC_CLOSE closes, others to the toolkit
    afx_msg void OnPaint();                             // default: the toolkit paints
    afx_msg HCURSOR OnQueryDragIcon();                  // default: null (the class icon)
    afx_msg void OnDestroy();                           // default: nothing
    afx_msg void OnClose();                             // default for a dialog: IDCANCEL
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor);  // default: null (normal colours)

    // Runs a window message through the message map (ON_MESSAGE entries, then
    // the kit's defaults for WM_CLOSE, WM_COMMAND, WM_SYSCOMMAND, WM_TIMER,
    // WM_ICONERASEBKGND). UI thread only.
    LRESULT DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Binds this object to a backend window (kit use: DDX_Control, dialogs).
    void AttachNative(dlgkit::NativeHandle native, CWnd* ownerDialog, bool temporary = false);
    void DetachNative();

protected:
    virtual void PostNcDestroy() {}
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Kit internals shared with CDialog.
    void ReleaseChildObjects();
    dlgkit::NativeHandle native_ = nullptr;
    CWnd* ownerDialog_ = nullptr;

private:
    friend class CDialog;
    friend void DDX_Control(CDataExchange* dx, int id, CWnd& control);
    // The object of a backend window: its attached object, or a temporary one
    // kept by this window.
    CWnd* ObjectFor(dlgkit::NativeHandle native) const;
    bool temporary_ = false;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::unique_ptr<CMenu> systemMenu_;
    // Temporary objects made by GetDlgItem, by backend window.
    mutable std::map<dlgkit::NativeHandle, std::unique_ptr<CWnd>> temporaries_;
    // Objects bound by DDX_Control to this dialog's controls.
    std::map<dlgkit::NativeHandle, CWnd*> boundControls_;
};

// Global forms of the window functions.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);
int GetSystemMetrics(int index);

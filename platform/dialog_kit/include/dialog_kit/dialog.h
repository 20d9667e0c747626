// CDialog: modal dialogs and child dialogs (pages), built from a registered
// dlgkit::DialogTemplate, with DDX control binding.
#pragma once

#include "dialog_kit/controls.h"
#include "dialog_kit/wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `id` (once; later calls keep the
// binding). A missing ID leaves the object detached and is reported on
// standard error.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd, private dlgkit::WindowSink {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the EndDialog result, or -1 when the
    // template is not registered or the window cannot be created.
    virtual INT_PTR DoModal();
    // Creates the dialog as a child (or modeless) window of `parent` from
    // template `templateId`; OnInitDialog runs before it returns.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create() { return Create(templateId_, parent_); }
    // Ends a modal dialog with `result` once the current handler returns;
    // a child dialog is hidden.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();  // default: UpdateData(FALSE) (DoDataExchange); TRUE
    virtual void OnOK();          // default: UpdateData(TRUE), EndDialog(IDOK)
    virtual void OnCancel();      // default: EndDialog(IDCANCEL)

    // Dialog units of this dialog's font to pixels.
    void MapDialogRect(LPRECT rect) const;
    // What a dialog program's OnPaint does while its window is minimised:
    // erase the icon background and draw `icon` centred in the client area.
    // FALSE (nothing painted) when the window is not minimised.
    BOOL PaintMinimisedIcon(HICON icon);
    UINT GetTemplateId() const { return templateId_; }
    // Whether the window is between WM_DESTROY and its end (hand-offs to it
    // then return at once).
    bool IsClosing() const;

    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    dlgkit::EventResult HandleEvent(dlgkit::NativeHandle dialog, const dlgkit::Event& event) override;
    dlgkit::EventResult HandleTextColourQuery(const dlgkit::Event& event);
    void HandleDestroy();
    void HandleFinalDestroy();

    UINT templateId_ = 0;
    CWnd* parent_ = nullptr;
    bool modal_ = false;
    bool dying_ = false;
};

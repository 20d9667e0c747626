// The control classes. Each is a CWnd whose operations act on the attached
// backend control; on a detached object they do nothing and return the
// neutral value (-1 for indexes, FALSE, empty text).
#pragma once

#include "dialog_kit/wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
};

// Edit box. Multi-line text separates lines with "\r\n".
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetSel(int startChar, int endChar, BOOL noScroll = FALSE);  // endChar -1: to the end
    void GetSel(int& startChar, int& endChar) const;
    void ReplaceSel(LPCTSTR newText, BOOL canUndo = FALSE);
    int GetLineCount() const;
    // Copies line `index` (without line end) into buffer, at most maxLength
    // bytes, no terminator added (as EM_GETLINE); returns the bytes copied.
    int GetLine(int index, LPTSTR buffer, int maxLength) const;
    CString GetLineText(int index) const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetLimitText(UINT maxChars);  // 0: no limit; applies to typing
};

// Combo box; an editable drop-down shows its own text in the edit field, and
// text typed there that selects no item makes the selection -1.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int AddString(LPCTSTR text);                // sorted with the Sort style
    int InsertString(int index, LPCTSTR text);  // index -1: at the end; never sorted
    int DeleteString(UINT index);               // items left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                          // CB_ERR (-1): no selection
    int SetCurSel(int select);                      // CB_ERR for -1 or out of range (selection cleared)
    int GetLBText(int index, LPTSTR buffer) const;  // buffer must hold GetLBTextLen + 1
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    int SelectString(int startAfter, LPCTSTR text);
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);  // index -1: at the end
    int DeleteString(UINT index);               // items left, or LB_ERR
    void ResetContent();
    int GetCount() const;
    int GetText(int index, LPTSTR buffer) const;
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    int GetCurSel() const;
    int SetCurSel(int select);
    int GetTopIndex() const;
};

// List view in report mode.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    int GetColumnCount() const;
    int InsertItem(int item, LPCTSTR text);  // index of the new row, or -1
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    LONG InsertItem(int item, LPCTSTR text);
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int item);  // previous selection; no notification
    BOOL GetItemRect(int item, LPRECT rect) const;
    CSize SetItemSize(CSize size);
    // larger FALSE: window rectangle to display area; TRUE: the reverse.
    void AdjustRect(BOOL larger, LPRECT rect);
};

// Four-field IP address control. The first field is the top byte of a DWORD.
class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const;  // non-blank fields
    int GetAddress(DWORD& address) const;
    void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
    void SetAddress(DWORD address);
    void ClearAddress();
    BOOL IsBlank() const;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos);  // previous position
    int GetPos() const;
    int SetStep(int step);
    int StepIt();

private:
    int step_ = 10;
};

// The object class the kit uses for a control of this kind (GetDlgItem).
std::unique_ptr<CWnd> CreateControlObject(dlgkit::ControlKind kind);

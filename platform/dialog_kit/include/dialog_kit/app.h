// The application object, worker threads, message boxes, time, and the
// hand-off of work from a worker thread to the user-interface thread.
#pragma once

#include "dialog_kit/dialog.h"
#include "dialog_kit/wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dlgkit {
struct ThreadState;
}

// ---- threads ------------------------------------------------------------

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    // Valid while this object lives, also after the thread has ended (wait on
    // it with WaitForSingleObject).
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    // TRUE: the object deletes itself when its thread ends (unless the
    // thread ended with AfxEndThread(code, FALSE)).
    BOOL m_bAutoDelete = TRUE;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    // Starts a thread created with CREATE_SUSPENDED; returns the previous
    // suspend count (1), or 0 if it was running already.
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    std::shared_ptr<dlgkit::ThreadState> state_;
};

// Starts `proc(param)` on a new thread. The priority is recorded but not
// applied; the stack size is the default. Returns null when the thread cannot
// be started.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, void* security = nullptr);
// Ends the calling worker thread (started by AfxBeginThread) with `exitCode`;
// bDelete FALSE keeps its CWinThread object alive whatever m_bAutoDelete
// says. Unwinds the thread's stack; on any other thread it does nothing.
void AfxEndThread(UINT exitCode, BOOL deleteThreadObject = TRUE);
// Waits for a thread handle; WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED.
// A real-time wait on every backend (the headless virtual clock does not move).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode);

// ---- application ----------------------------------------------------------

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // appName null: the executable's base name. The object registers itself
    // as the application (AfxGetApp) for its lifetime.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;  // set when the program starts (AfxWinMain)
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;  // stored only; nothing is written anywhere

    BOOL InitInstance() override;  // default TRUE
    int ExitInstance() override;   // default 0
    int Run() override;            // default: ExitInstance()

    // Records the registry key name; the kit stores nothing under it.
    void SetRegistryKey(LPCTSTR key);
    HICON LoadIcon(UINT iconId) const;
    // Fixes the application's name (otherwise the executable's base name).
    void SetAppName(LPCTSTR name);
    // The name used as message box caption.
    LPCTSTR GetAppName() const;
    // Reads the executable's base name and the command-line arguments from
    // the backend (AfxWinMain does).
    void RefreshExecutableName();
    // The arguments after the program's name (what MFC programs read from
    // __argv), in UTF-8.
    const std::vector<std::string>& GetProgramArguments() const { return arguments_; }

    afx_msg void OnHelp() {}

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string appName_;
    std::string exeName_;
    std::string registryKey_;
    std::vector<std::string> arguments_;
};

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);
};

CWinApp* AfxGetApp();
// The application's main window (m_pMainWnd), or null.
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
// Message box owned by the main window, with the application's name as caption.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
void AfxEnableControlContainer();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
// The program's run: InitInstance, then Run when it returned TRUE, else
// ExitInstance; returns the exit code. Needs a backend (dlgkit::SetBackend).
int AfxWinMain();

// ---- time -------------------------------------------------------------------

// Blocking pause. On the UI thread every other message (timers, hand-offs)
// waits until it returns; the headless backend advances its virtual clock.
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* time);
DWORD GetTickCount();

// ---- hand-off to the UI thread ----------------------------------------------

namespace dlgkit {

// Runs `work` on the UI thread of window `hWnd` and waits until it has run.
// Called on the UI thread itself it runs at once. Returns false, without
// running it and without waiting any longer, when the window is gone or
// closing (from its WM_DESTROY on), also while the caller already waits.
bool SendToWindowThread(HWND hWnd, std::function<void()> work);
// Queues `work` for the UI thread of window `hWnd` and returns at once; the
// work is dropped when the window is closing or gone by the time it would
// run. Returns false when it was not queued.
bool PostToWindowThread(HWND hWnd, std::function<void()> work);

}  // namespace dlgkit

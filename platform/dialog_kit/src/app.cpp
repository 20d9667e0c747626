// The application object, message boxes, time, and the hand-off functions.
#include "dialog_kit/app.h"

#include "window_registry.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// The application object that AfxGetApp returns. It is not owned here; the object enters and
// removes itself.
CWinApp* g_app = nullptr;

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR appName) {
    if (appName != nullptr) {
        SetAppName(appName);
    }
    // The first object constructed stays the current one; a later one does not replace it.
    if (g_app == nullptr) {
        g_app = this;
    }
}

CWinApp::~CWinApp() {
    // An object that was never the current one must leave the pointer alone.
    if (g_app == this) {
        g_app = nullptr;
    }
}

CWinAppEx::CWinAppEx(BOOL) {}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    // There is no message loop here: the default run goes straight to ExitInstance.
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
    registryKey_ = key ? key : "";
    // The public pointer refers to registryKey_'s buffer, which an assignment may move, so it is
    // set again after each change.
    m_pszRegistryKey = registryKey_.c_str();
}

HICON CWinApp::LoadIcon(UINT iconId) const {
    // The id itself travels as the handle value; no icon is loaded here.
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(iconId));
}

void CWinApp::SetAppName(LPCTSTR name) {
    appName_ = name ? name : "";
    // A null or empty name falls back to the executable's name, which may still be empty before
    // RefreshExecutableName has run.
    m_pszAppName = appName_.empty() ? exeName_.c_str() : appName_.c_str();
}

void CWinApp::RefreshExecutableName() {
    if (dlgkit::Backend* backend = dlgkit::GetBackend()) {
        exeName_ = backend->ProgramName();
        arguments_ = backend->ProgramArguments();
    }
    // Both pointers are renewed even without a backend, when the stored names are unchanged. A
    // name set through SetAppName still wins over the executable's.
    m_pszExeName = exeName_.c_str();
    m_pszAppName = appName_.empty() ? exeName_.c_str() : appName_.c_str();
}

LPCTSTR CWinApp::GetAppName() const {
    if (!appName_.empty()) {
        return appName_.c_str();
    }
    if (exeName_.empty()) {
        // Fetches the name on first use, for callers that ask before AfxWinMain has done so. The
        // cast is needed because this getter is const.
        const_cast<CWinApp*>(this)->RefreshExecutableName();
    }
    return exeName_.c_str();
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() {
    if (g_app != nullptr) {
        return g_app->GetAppName();
    }
    // Static, so that the returned pointer outlives the call; a later call may change the text
    // behind it.
    static std::string name;
    if (dlgkit::Backend* backend = dlgkit::GetBackend()) {
        name = backend->ProgramName();
    }
    return name.c_str();
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr) {
        return 0;
    }
    CWnd* main = AfxGetMainWnd();
    // A null owner is passed when there is no main window, and a null text is shown as an empty
    // one.
    return backend->ShowMessageBox(main ? main->GetNativeHandle() : nullptr, text ? text : "", AfxGetAppName(), type);
}

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr || controls == nullptr) {
        return FALSE;
    }
    backend->RegisterCommonControls(controls->dwICC);
    return TRUE;
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    // -1 means that nothing was started: no application object exists or no backend is set.
    if (app == nullptr || dlgkit::GetBackend() == nullptr) {
        return -1;
    }
    // The executable's name, read afresh for each run of the program.
    app->RefreshExecutableName();
    // When InitInstance declines, Run is skipped but ExitInstance still supplies the exit code.
    if (!app->InitInstance()) {
        return app->ExitInstance();
    }
    return app->Run();
}

void Sleep(DWORD milliseconds) {
    if (dlgkit::Backend* backend = dlgkit::GetBackend()) {
        backend->Pause(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void GetLocalTime(SYSTEMTIME* time) {
    if (time == nullptr) {
        return;
    }
    // Without a backend the fields are filled from a default LocalTime, not from the system clock.
    dlgkit::LocalTime now;
    if (dlgkit::Backend* backend = dlgkit::GetBackend()) {
        now = backend->Now();
    }
    time->wYear = static_cast<WORD>(now.year);
    time->wMonth = static_cast<WORD>(now.month);
    time->wDayOfWeek = static_cast<WORD>(now.dayOfWeek);
    time->wDay = static_cast<WORD>(now.day);
    time->wHour = static_cast<WORD>(now.hour);
    time->wMinute = static_cast<WORD>(now.minute);
    time->wSecond = static_cast<WORD>(now.second);
    time->wMilliseconds = static_cast<WORD>(now.millisecond);
}

DWORD GetTickCount() {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    return backend ? backend->TickCount() : 0;
}

namespace dlgkit {

bool SendToWindowThread(HWND hWnd, std::function<void()> work) {
    return WindowRegistry::Instance().Send(hWnd, std::move(work));
}

bool PostToWindowThread(HWND hWnd, std::function<void()> work) {
    return WindowRegistry::Instance().Post(hWnd, std::move(work));
}

}  // namespace dlgkit

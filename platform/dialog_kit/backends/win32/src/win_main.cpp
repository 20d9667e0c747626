// The entry point of a dialog program on Windows: installs the Win32 backend
// and runs the program's application object.
#include "dialog_kit/win32/win32_backend.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The backend lives until the process ends: a worker thread that has not
    // ended by the time the application returns (one whose wait timed out at
    // shutdown) may still hand work to it.
    dlgkit::Backend* backend = dlgkit::win32::CreateBackend().release();
    return dlgkit::RunProgram(*backend);
}

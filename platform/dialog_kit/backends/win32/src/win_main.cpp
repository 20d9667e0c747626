// The entry point of a dialog program on Windows: installs the Win32 backend
// and runs the program's application object.
#include "dialog_kit/win32/win32_backend.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::unique_ptr<dlgkit::Backend> backend = dlgkit::win32::CreateBackend();
    return dlgkit::RunProgram(*backend);
}

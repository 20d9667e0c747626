// The entry point of a dialog program on Linux: starts wxWidgets on GTK
// without its main loop (each modal dialog runs its own), installs the wx
// backend and runs the program's application object.
#include "dialog_kit/wx/wx_backend.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace {

class KitApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new KitApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s: cannot start the window system (is DISPLAY set?)\n", argc > 0 ? argv[0] : "program");
        return 1;
    }
    wxTheApp->CallOnInit();
    // The backend lives until the process ends: a worker thread still
    // ending at shutdown may hand work to it.
    dlgkit::Backend* backend = dlgkit::wx::CreateBackend().release();
    const int result = dlgkit::RunProgram(*backend);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

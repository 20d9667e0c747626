// main of the wx test programs: starts wxWidgets on this thread (the UI
// thread of every program run in a test), installs the wx backend, runs the
// tests.
#include "dialog_kit/wx/wx_backend.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s: no display; run under xvfb-run\n", argv[0]);
        return 1;
    }
    wxTheApp->CallOnInit();
    dlgkit::Backend* backend = dlgkit::wx::CreateBackend().release();
    dlgkit::SetBackend(backend);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

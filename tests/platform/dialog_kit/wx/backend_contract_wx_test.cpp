// The backend contract on the wx backend, under Xvfb. The tests run on the
// thread that started wxWidgets (wx_test_main.cpp), so it is the UI thread.
#include "backend_contract.h"
#include "dialog_kit/wx/wx_backend.h"

#include <wx/toplevel.h>

#include <cstddef>
#include <memory>

namespace backend_contract {

INSTANTIATE_TEST_SUITE_P(Wx, BackendContract, ::testing::Values(OwnedBackend("Wx", dlgkit::wx::CreateBackend)), NameOf);

}  // namespace backend_contract

namespace {

// wx deletes a destroyed top-level window only when its loop next idles, and
// the window's event handlers call the backend that built it. A backend that
// goes first must take its windows along, or wx later runs their handlers on
// freed memory (a crash at the test program's exit).
TEST(WxBackendLifetime, BackendTakesItsWindowsAlongWhenItGoes) {
    const std::size_t before = wxTopLevelWindows.GetCount();
    {
        std::unique_ptr<dlgkit::Backend> backend = dlgkit::wx::CreateBackend();
        backend_contract::RecordingSink destroyedSink;
        backend_contract::RecordingSink liveSink;
        const dlgkit::NativeHandle destroyed =
            backend->CreateChildDialog(backend_contract::ContractDialog(), nullptr, &destroyedSink);
        ASSERT_NE(destroyed, nullptr);
        ASSERT_NE(backend->CreateChildDialog(backend_contract::ContractDialog(), nullptr, &liveSink), nullptr);
        backend->DestroyWindowTree(destroyed);
        EXPECT_EQ(wxTopLevelWindows.GetCount(), before + 2) << "no loop ran: wx has deleted nothing yet";
    }
    EXPECT_EQ(wxTopLevelWindows.GetCount(), before);
}

}  // namespace

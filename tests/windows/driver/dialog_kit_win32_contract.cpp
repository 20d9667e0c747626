// The dialog kit's backend contract on the Win32 backend, run under Wine.
// The tests run on the program's main thread, which creates every window,
// so it is the backend's UI thread.
#include "backend_contract.h"
#include "dialog_kit/win32/win32_backend.h"

namespace backend_contract {

INSTANTIATE_TEST_SUITE_P(Win32, BackendContract, ::testing::Values(OwnedBackend("Win32", dlgkit::win32::CreateBackend)),
                         NameOf);

}  // namespace backend_contract

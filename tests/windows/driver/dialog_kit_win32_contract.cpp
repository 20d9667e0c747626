// The dialog kit's backend contract on the Win32 backend, run under Wine.
// The tests run on the program's main thread, which creates every window,
// so it is the backend's UI thread; each test gets a backend of its own.
#include "backend_contract.h"

#include "dialog_kit/win32/win32_backend.h"

namespace backend_contract {
namespace {

class Win32Environment : public Environment {
public:
    dlgkit::Backend& GetBackend() override { return *backend_; }

private:
    std::unique_ptr<dlgkit::Backend> backend_ = dlgkit::win32::CreateBackend();
};

INSTANTIATE_TEST_SUITE_P(Win32, BackendContract,
                         ::testing::Values(BackendUnderTest{
                             "Win32", [] { return std::unique_ptr<Environment>(new Win32Environment()); }}),
                         NameOf);

} // namespace
} // namespace backend_contract

// The backend contract on the wx backend, under Xvfb. The tests run on the
// thread that started wxWidgets (wx_test_main.cpp), so it is the UI thread;
// each test gets a backend of its own.
#include "backend_contract.h"

#include "dialog_kit/wx/wx_backend.h"

namespace backend_contract {
namespace {

class WxEnvironment : public Environment {
public:
    dlgkit::Backend& GetBackend() override { return *backend_; }

private:
    std::unique_ptr<dlgkit::Backend> backend_ = dlgkit::wx::CreateBackend();
};

INSTANTIATE_TEST_SUITE_P(Wx, BackendContract,
                         ::testing::Values(BackendUnderTest{
                             "Wx", [] { return std::unique_ptr<Environment>(new WxEnvironment()); }}),
                         NameOf);

} // namespace
} // namespace backend_contract

// The backend contract on the headless backend, called from the test's own
// thread (no program runs, so that thread is the UI thread).
#include "backend_contract.h"
#include "dialog_kit/headless/harness.h"

namespace backend_contract {
namespace {

class HeadlessEnvironment : public Environment {
public:
    dlgkit::Backend& GetBackend() override { return harness_.GetBackendObject(); }

private:
    dlgkit::headless::Harness harness_;
};

INSTANTIATE_TEST_SUITE_P(Headless, BackendContract,
                         ::testing::Values(BackendUnderTest{
                             "Headless", [] { return std::unique_ptr<Environment>(new HeadlessEnvironment()); }}),
                         NameOf);

}  // namespace
}  // namespace backend_contract

// The backend contract on the wx backend, under Xvfb. The tests run on the
// thread that started wxWidgets (wx_test_main.cpp), so it is the UI thread.
#include "backend_contract.h"

#include "dialog_kit/wx/wx_backend.h"

namespace backend_contract {

INSTANTIATE_TEST_SUITE_P(Wx, BackendContract, ::testing::Values(OwnedBackend("Wx", dlgkit::wx::CreateBackend)), NameOf);

}  // namespace backend_contract

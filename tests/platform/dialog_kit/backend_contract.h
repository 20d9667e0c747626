// The backend contract as tests: what every backend of the dialog kit does
// for each operation of dlgkit::Backend, checked through that interface alone.
//
// A backend's test program instantiates the suite with an environment that
// makes its backend ready on the calling thread (the thread that runs the
// tests is then its UI thread):
//
//   INSTANTIATE_TEST_SUITE_P(Wx, BackendContract,
//       ::testing::Values(backend_contract::OwnedBackend("Wx", dlgkit::wx::CreateBackend)),
//       backend_contract::NameOf);
#pragma once

#include "dialog_kit/backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace backend_contract {

// Owns a backend for one test.
class Environment {
public:
    virtual ~Environment() = default;
    virtual dlgkit::Backend& GetBackend() = 0;
};

struct BackendUnderTest {
    std::string name;
    std::function<std::unique_ptr<Environment>()> make;
};

// A backend that needs nothing but itself: each test makes a fresh one
// with `make` and owns it.
BackendUnderTest OwnedBackend(std::string name, std::function<std::unique_ptr<dlgkit::Backend>()> make);

std::string NameOf(const ::testing::TestParamInfo<BackendUnderTest>& info);
void PrintTo(const BackendUnderTest& backend, std::ostream* os);

// A top-level dialog with one control of each kind with state.
const dlgkit::DialogTemplate& ContractDialog();

// Records the events a dialog receives; handles none of them.
class RecordingSink : public dlgkit::WindowSink {
public:
    dlgkit::EventResult HandleEvent(dlgkit::NativeHandle dialog, const dlgkit::Event& event) override;
    std::vector<dlgkit::EventKind> kinds;
};

// Fixture: a top-level dialog with one control of each kind with state,
// created (not shown) before each test and destroyed after it.
class BackendContract : public ::testing::TestWithParam<BackendUnderTest> {
protected:
    void SetUp() override;
    void TearDown() override;
    dlgkit::NativeHandle Control(int id) const;

    std::unique_ptr<Environment> environment_;
    dlgkit::Backend* b = nullptr;
    RecordingSink sink_;
    dlgkit::NativeHandle dialog_ = nullptr;
};

// Control IDs of the fixture's dialog.
enum : int {
    kCombo = 101,        // editable drop-down, no items
    kSortedCombo = 102,  // sorted drop-down list with template items
    kList = 103,         // list box, no items
    kReport = 104,       // list view, report
    kTab = 105,
    kAddress = 106,
    kProgress = 107,
    kEdit = 108,  // multi-line edit
    kLabel = 109,
};

}  // namespace backend_contract

// The table of pages; see page_list.h.
#include "page_list.h"

#include "DialogConfigTab1.h"
#include "DialogConfigTab2.h"
#include "DialogConfigTab3.h"
#include "DialogConfigTab4.h"
#include "DialogConfigTab5.h"
#include "DialogConfigTab6.h"
#include "DialogConfigTab7.h"

namespace {

// Each instantiation has the same signature whatever the page class, so one function pointer type
// in PageListEntry can make them all. The caller owns the page.
template <class Page>
std::unique_ptr<CDevicePage> Make(PageHost& host) {
    return std::make_unique<Page>(host);
}

}  // namespace

const std::vector<PageListEntry>& PageList() {
    // Built on the first call and then shared, so returned references stay valid between calls.
    // Row order is tab order: inserting a row shifts the index of the tabs after it.
    static const std::vector<PageListEntry> pages = {
        {"Config 1", CDialogConfigTab1::IDD, &Make<CDialogConfigTab1>, true},
        {"Config 2", CDialogConfigTab2::IDD, &Make<CDialogConfigTab2>, false},
        {"G-Sensor", CDialogConfigTab3::IDD, &Make<CDialogConfigTab3>, false},
        {"iButton", CDialogConfigTab4::IDD, &Make<CDialogConfigTab4>, false},
        {"RFID", CDialogConfigTab5::IDD, &Make<CDialogConfigTab5>, false},
        {"Tracker", CDialogConfigTab6::IDD, &Make<CDialogConfigTab6>, false},
        {"GPIO", CDialogConfigTab7::IDD, &Make<CDialogConfigTab7>, false},
    };
    return pages;
}

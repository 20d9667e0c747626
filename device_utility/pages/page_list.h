// The device utility's pages in tab order: each tab's text, the page's dialog
// template, how the page is made, and whether it reads the device as soon as
// the program has connected (the others read at their tab's first
// selection). The main window builds its tabs and pages from this one table;
// the tests read it.
#pragma once

#include "device_page.h"
#include "page_host.h"

#include <memory>
#include <vector>

struct PageListEntry {
    const char* tabText;
    UINT templateId;
    std::unique_ptr<CDevicePage> (*make)(PageHost& host);
    bool readsAtStart;
};

const std::vector<PageListEntry>& PageList();

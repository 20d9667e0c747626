// The "Tracker" page's dialog template (134), registered on first use.
#pragma once

#include "dialog_kit/dialog_kit.h"

namespace tracker {

// Registers the page's layout (once) and returns it. The page calls it
// before it creates its window.
const dlgkit::DialogResource& PageLayout();

}  // namespace tracker

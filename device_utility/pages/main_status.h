// The device utility's status box (control 1001 of the main window), as the
// pages reach it: through the application's main window, doing nothing when
// there is none.
#pragma once

#include "dialog_kit/dialog_kit.h"

// Control ID of the main window's status box.
constexpr int kMainStatusBoxId = 1001;

// Replaces the status box's whole text.
void SetMainStatusText(const CString& text);

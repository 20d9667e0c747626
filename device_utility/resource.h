// Resource and control IDs of the device utility's main window and About box.
// The pages keep their own control IDs in their own sources.
#pragma once

// Dialogs, strings and icons.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TQR7300_UTILITY_DIALOG 102
#define IDR_MAINFRAME 128

// System menu command of the About item (the low four bits are the system's).
#define IDM_ABOUTBOX 0x0010

// Controls of the main window.
#define IDC_TAB_PAGES 1000
#define IDC_EDIT_STATUS 1001
#define IDC_BUTTON_SAVE 1033

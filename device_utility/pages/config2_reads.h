// The "Config 2" page's read routines as data, one row per
// CDialogConfigTab2::ReadRoutine.
#pragma once

#include "DialogConfigTab2.h"
#include "value_read.h"

// The row of `routine`: its library call, its boxes and their texts.
const ValueRead& Config2Read(CDialogConfigTab2::ReadRoutine routine);

// The "Config 1" page's read routines as data, one row per
// CDialogConfigTab1::ReadRoutine.
#pragma once

#include "DialogConfigTab1.h"
#include "value_read.h"

// The row of `routine`: its library call, its boxes and their texts.
const ValueRead& Config1Read(CDialogConfigTab1::ReadRoutine routine);

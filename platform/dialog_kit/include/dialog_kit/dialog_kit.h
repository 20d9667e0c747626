// The dialog kit: the small MFC-like class library both programs are written
// against. Program code includes this header only.
#pragma once

#include "dialog_kit/app.h"
#include "dialog_kit/cmd_target.h"
#include "dialog_kit/controls.h"
#include "dialog_kit/cstring.h"
#include "dialog_kit/dialog.h"
#include "dialog_kit/dialog_template.h"
#include "dialog_kit/geometry.h"
#include "dialog_kit/icon_resource.h"
#include "dialog_kit/text_encoding.h"
#include "dialog_kit/types.h"
#include "dialog_kit/wnd.h"

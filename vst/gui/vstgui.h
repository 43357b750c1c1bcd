// The editor kit in one include.
#pragma once

#include "vst/gui/base_object.h"
#include "vst/gui/bitmap.h"
#include "vst/gui/color.h"
#include "vst/gui/draw_context.h"
#include "vst/gui/font_desc.h"
#include "vst/gui/frame.h"
#include "vst/gui/geometry.h"
#include "vst/gui/key_code.h"
#include "vst/gui/resources.h"
#include "vst/gui/view.h"
#include "vst/gui/view_container.h"

// The editor kit in one include.
#pragma once

#include "gui/base_object.h"
#include "gui/bitmap.h"
#include "gui/color.h"
#include "gui/draw_context.h"
#include "gui/font_desc.h"
#include "gui/frame.h"
#include "gui/geometry.h"
#include "gui/key_code.h"
#include "gui/resources.h"
#include "gui/view.h"
#include "gui/view_container.h"

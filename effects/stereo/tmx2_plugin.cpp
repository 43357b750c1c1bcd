// The TMX-2 plug-in library's entry points.
#include "binding/entry_point.h"
#include "effects/stereo/tmx2_effect.h"

VEST_PLUGIN_ENTRY(tmx2::TSkarvelEffect)

// The TMX-2 plug-in library's entry points.
#include "effects/stereo/tmx2_effect.h"
#include "vst/binding/entry_point.h"

VEST_PLUGIN_ENTRY(tmx2::TSkarvelEffect)

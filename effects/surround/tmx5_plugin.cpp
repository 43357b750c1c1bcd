// The TMX-5 plug-in library's entry points.
#include "effects/surround/tmx5_effect.h"
#include "vst/binding/entry_point.h"

VEST_PLUGIN_ENTRY(tmx5::TSkarvelEffect)

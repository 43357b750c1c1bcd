// The TMX-5 plug-in library's entry points.
#include "binding/entry_point.h"
#include "effects/surround/tmx5_effect.h"

VEST_PLUGIN_ENTRY(tmx5::TSkarvelEffect)

// The adapter's font cache: one font description per face for its whole life.
#pragma once

#include <vector>

namespace VSTGUI {
class CFontDesc;
}

// Drops the adapter's reference to every cached font and empties the cache.
void ReleaseFontCache(std::vector<VSTGUI::CFontDesc*>& cache);

#include "mdct_setup_cache.h"

#include "mdct.h"

#include <atomic>

namespace {

std::atomic<MdctSetup*> mdctSetups[kMdctCacheMaxLog2 + 1];

// A setup missing a table would silently take another path or read an
// unfilled window: such a setup is dropped, never cached.
bool IsComplete(const MdctSetup& s) {
    if (s.window == nullptr) return false;
    return s.n <= 32 || (s.trig != nullptr && s.bitrev != nullptr && s.work != nullptr);
}

bool InRange(uint32_t L) {
    return L >= kMdctCacheMinLog2 && L <= kMdctCacheMaxLog2;
}

} // namespace

const MdctSetup* MdctPeekCachedSetup(uint32_t L) {
    return InRange(L) ? mdctSetups[L].load(std::memory_order_acquire) : nullptr;
}

const MdctSetup* MdctCachedSetup(uint32_t L) {
    if (!InRange(L)) return nullptr;
    if (MdctSetup* cached = mdctSetups[L].load(std::memory_order_acquire)) return cached;
    MdctSetup* made = MdctCreate(int32_t{1} << L);
    if (made == nullptr) return nullptr;
    if (!IsComplete(*made)) {
        MdctDestroy(made);
        return nullptr;
    }
    // Two threads may both have made one: the first to publish wins, the other
    // frees its own and uses the winner's.
    MdctSetup* expected = nullptr;
    if (mdctSetups[L].compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return made;
    MdctDestroy(made);
    return expected;
}

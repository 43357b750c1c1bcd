#include "memory_transforms.h"

#include "runtime/dsp/fft.h"
#include "runtime/dsp/mdct.h"
#include "runtime/dsp/mdct_setup_cache.h"
#include "runtime/skarvel_memory.h"

namespace {

// Largest L with 2^L <= size, or -1 for a size below 2.
int32_t SizeExponent(int32_t size) {
    if (size < 2) return -1;
    int32_t L = 0;
    for (uint32_t half = static_cast<uint32_t>(size) / 2; half != 0; half >>= 1)
        ++L;
    return L;
}

// Address of the block of `cells` cells at index inside its page, making the
// page if needed; null when the block would cross into the next page or the
// page cannot be made (Cell then answers a shared dummy cell, never a block).
double* BlockAddress(CSkarvelMemory& memory, int32_t index, int32_t cells) {
    const int32_t offset = index & (CSkarvelMemory::kPageCells - 1);
    if (cells < 0 || offset + cells > CSkarvelMemory::kPageCells) return nullptr;
    memory.Cell(index);
    double* page = memory.FindPage(index);
    return page != nullptr ? page + offset : nullptr;
}

bool FitsInPage(int32_t index, int32_t cells) {
    return (index & (CSkarvelMemory::kPageCells - 1)) + cells <= CSkarvelMemory::kPageCells;
}

// The scratch lives on this call's stack, sized for its length: nothing is
// shared with another request, and the cached setup is only read.
template <int32_t L> void MdctForwardOnBlock(const MdctSetup& setup, double* cells) {
    double windowed[1 << L];
    double work[1 << L];
    MdctWindow(&setup, cells, windowed);
    MdctForwardWithWork(&setup, windowed, cells, work);
}
template <int32_t L> void MdctInverseOnBlock(const MdctSetup& setup, double* cells) {
    double values[1 << L];
    MdctInverse(&setup, cells, values);
    MdctWindow(&setup, values, cells);
}
template <int32_t L> void MdctOnBlock(const MdctSetup& setup, double* cells, bool inverse) {
    if (inverse)
        MdctInverseOnBlock<L>(setup, cells);
    else
        MdctForwardOnBlock<L>(setup, cells);
}

} // namespace

void MemFft(CSkarvelMemory& memory, int32_t index, int32_t size, uint32_t mode) {
    const int32_t L = SizeExponent(size);
    if (L < 4 || L > 15) return;
    double* block = BlockAddress(memory, index, int32_t{2} << L);
    if (block == nullptr) return;
    FftDispatch(static_cast<uint32_t>(L), block, mode);
}

bool MemMdctPrepare(int32_t size) {
    const int32_t L = SizeExponent(size);
    return L >= 0 && MdctCachedSetup(static_cast<uint32_t>(L)) != nullptr;
}

void MemMdct(CSkarvelMemory& memory, int32_t index, int32_t size, uint8_t inverse) {
    const int32_t L = SizeExponent(size);
    if (L < static_cast<int32_t>(kMdctCacheMinLog2) || L > static_cast<int32_t>(kMdctCacheMaxLog2))
        return;
    if (!FitsInPage(index, int32_t{1} << L)) return;
    const MdctSetup* setup = MdctCachedSetup(static_cast<uint32_t>(L));
    if (setup == nullptr) return; // retried at the next request
    double* block = BlockAddress(memory, index, int32_t{1} << L);
    if (block == nullptr) return;
    // One instance per length, each with a stack scratch of its own size.
    using BlockTransform = void (*)(const MdctSetup&, double*, bool);
    constexpr BlockTransform kByLength[] = {MdctOnBlock<5>,  MdctOnBlock<6>, MdctOnBlock<7>,
                                            MdctOnBlock<8>,  MdctOnBlock<9>, MdctOnBlock<10>,
                                            MdctOnBlock<11>, MdctOnBlock<12>};
    kByLength[L - static_cast<int32_t>(kMdctCacheMinLog2)](*setup, block, inverse != 0);
}

void MemComplexMultiply(CSkarvelMemory& memory, int32_t destination, int32_t source,
                        int32_t count) {
    const int32_t pairs = count & ~int32_t{1};
    // A block crossing its page is rejected before any page is made.
    if (pairs > CSkarvelMemory::kPageCells / 2) return; // 2 * pairs cells cannot fit
    if (pairs >= 2 && (!FitsInPage(source, 2 * pairs) || !FitsInPage(destination, 2 * pairs)))
        return;
    const double* from = BlockAddress(memory, source, pairs >= 2 ? 2 * pairs : 0);
    double* to = BlockAddress(memory, destination, pairs >= 2 ? 2 * pairs : 0);
    if (pairs < 2 || from == nullptr || to == nullptr) return;
    ComplexMultiply(to, from, pairs);
}

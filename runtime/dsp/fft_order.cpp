// Output order of the split-radix recursion and the in-place reorderings
// between that order and natural order.
#include "fft_order.h"
#include "fft.h"
#include "fft_tables.h"

#include <cstring>

uint32_t FftOutputIndex(uint32_t j, uint32_t n) {
    if (n < 3) return j;
    if (j < (n >> 1)) return 2 * FftOutputIndex(j, n >> 1);
    const uint32_t upper = j - (n >> 1);
    if (upper < (n >> 2)) return 4 * FftOutputIndex(upper, n >> 2) + 1;
    return (4 * FftOutputIndex(upper - (n >> 2), n >> 2) - 1) & (n - 1);
}

namespace {

// Smallest member of each cycle of T_n with two or more members, ended by 0.
// Walking only these cycles moves every element once without visit marks.
constexpr int32_t kLeaders4[] = {1, 0};
constexpr int32_t kLeaders16[] = {1, 3, 0};
constexpr int32_t kLeaders64[] = {1, 3, 9, 0};
constexpr int32_t kLeaders128[] = {1, 3, 4, 9, 14, 0};
constexpr int32_t kLeaders256[] = {1, 3, 6, 12, 13, 14, 19, 0};
constexpr int32_t kLeaders512[] = {1, 4, 7, 9, 18, 50, 115, 0};
constexpr int32_t kLeaders1024[] = {1, 3, 4, 25, 26, 77, 79, 0};
constexpr int32_t kLeaders2048[] = {1, 58, 59, 106, 135, 206, 210, 212, 0};
constexpr int32_t kLeaders4096[] = {1, 3, 12, 25, 54, 221, 313, 431, 453, 0};
constexpr int32_t kLeaders8192[] = {1,   12,  18,  26,  30,  100, 101, 106,  113,  144,
                                    150, 237, 244, 247, 386, 468, 513, 1210, 4839, 0};
constexpr int32_t kLeaders16384[] = {1, 3, 6, 24, 1219, 0};
constexpr int32_t kLeaders32768[] = {1,   3,   4,   7,   13,   18,   31,   64,    113, 145,
                                     203, 246, 594, 956, 1871, 2439, 4959, 19175, 0};

// Indexed by L; sizes 4, 8 and 32 have the single cycle led by 1.
constexpr const int32_t* kLeaders[kFftMaxLog2 + 1] = {
    nullptr,      nullptr,      kLeaders4,     kLeaders4,     kLeaders16,   kLeaders4,
    kLeaders64,   kLeaders128,  kLeaders256,   kLeaders512,   kLeaders1024, kLeaders2048,
    kLeaders4096, kLeaders8192, kLeaders16384, kLeaders32768,
};

// One complex value as a 16-byte unit; memcpy keeps it free of aliasing issues.
struct ComplexValue {
    double re, im;
};
inline ComplexValue Get(const double* data, int32_t i) {
    ComplexValue v;
    std::memcpy(&v, data + 2 * i, sizeof v);
    return v;
}
inline void Put(double* data, int32_t i, ComplexValue v) {
    std::memcpy(data + 2 * i, &v, sizeof v);
}

} // namespace

const int32_t* FftCycleLeaders(uint32_t L) {
    return L <= kFftMaxLog2 ? kLeaders[L] : nullptr;
}

void FftGather(uint32_t L, double* data) {
    const int32_t* table = FftPermutationTable(1 << L);
    for (const int32_t* leader = kLeaders[L]; *leader != 0; ++leader) {
        const int32_t start = *leader;
        const ComplexValue saved = Get(data, start);
        int32_t i = start;
        while (table[i] != start) {
            Put(data, i, Get(data, table[i]));
            i = table[i];
        }
        Put(data, i, saved);
    }
}

void FftScatter(uint32_t L, double* data) {
    const int32_t* table = FftPermutationTable(1 << L);
    for (const int32_t* leader = kLeaders[L]; *leader != 0; ++leader) {
        const int32_t start = *leader;
        ComplexValue carried = Get(data, start);
        for (int32_t j = table[start]; j != start; j = table[j]) {
            const ComplexValue next = Get(data, j);
            Put(data, j, carried);
            carried = next;
        }
        Put(data, start, carried);
    }
}

/*
 * Routes public transform requests to the per-size routines. Fft scans kSizes for the entry whose
 * n equals the request and runs its forward or inverse routine in place. FftDispatch turns a size
 * exponent and an FftMode into either that call or a gather or scatter reordering. An unknown mode
 * or an out-of-range exponent returns with the data unchanged.
 */
#include "fft.h"
#include "fft_order.h"
#include "fft_sizes.h"
#include "fft_tables.h"

namespace {

struct SizeRoutines {
    int32_t n;
    void (*forward)(double*);
    void (*inverse)(double*);
};
constexpr SizeRoutines kSizes[] = {
    {2, Fft2, Ifft2},
    {4, Fft4, Ifft4},
    {8, Fft8, Ifft8},
    {16, Fft16, Ifft16},
    {32, Fft32, Ifft32},
    {64, Fft64, Ifft64},
    {128, Fft128, Ifft128},
    {256, Fft256, Ifft256},
    {512, Fft512, Ifft512},
    {1024, Fft1024, Ifft1024},
    {2048, Fft2048, Ifft2048},
    {4096, Fft4096, Ifft4096},
    {8192, Fft8192, Ifft8192},
    {16384, Fft16384, Ifft16384},
    {32768, Fft32768, Ifft32768},
};

} // namespace

void Fft(double* data, int32_t n, int32_t inverse) {
    // Exact size match: anything else (0, negative, not a power of two) is ignored.
    for (const SizeRoutines& size : kSizes) {
        if (size.n != n) continue;
        (inverse == 0 ? size.forward : size.inverse)(data);
        return;
    }
}

void FftDispatch(uint32_t L, double* data, uint32_t mode) {
    switch (mode) {
    case kFftForward:
    case kFftInverse:
        // Mode 0 or 1 doubles as Fft's inverse flag: for example L = 10 with mode 1 runs Ifft1024.
        if (L >= 1 && L <= static_cast<uint32_t>(kFftMaxLog2))
            Fft(data, int32_t{1} << L, static_cast<int32_t>(mode));
        break;
    case kFftGather:
    case kFftScatter:
        // Sizes 1 and 2 are already in natural order.
        if (L < 2 || L > static_cast<uint32_t>(kFftMaxLog2)) break;
        if (mode == kFftGather)
            FftGather(L, data);
        else
            FftScatter(L, data);
        break;
    default:
        break;
    }
}

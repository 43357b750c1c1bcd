#include "fft.h"
#include "fft_order.h"
#include "fft_sizes.h"
#include "fft_tables.h"

void Fft(double* data, int32_t n, int32_t inverse) {
    // Exact size match: anything else (0, negative, not a power of two) is ignored.
    if (inverse == 0) {
        switch (n) {
        case 2: Fft2(data); break;
        case 4: Fft4(data); break;
        case 8: Fft8(data); break;
        case 16: Fft16(data); break;
        case 32: Fft32(data); break;
        case 64: Fft64(data); break;
        case 128: Fft128(data); break;
        case 256: Fft256(data); break;
        case 512: Fft512(data); break;
        case 1024: Fft1024(data); break;
        case 2048: Fft2048(data); break;
        case 4096: Fft4096(data); break;
        case 8192: Fft8192(data); break;
        case 16384: Fft16384(data); break;
        case 32768: Fft32768(data); break;
        default: break;
        }
    } else {
        switch (n) {
        case 2: Ifft2(data); break;
        case 4: Ifft4(data); break;
        case 8: Ifft8(data); break;
        case 16: Ifft16(data); break;
        case 32: Ifft32(data); break;
        case 64: Ifft64(data); break;
        case 128: Ifft128(data); break;
        case 256: Ifft256(data); break;
        case 512: Ifft512(data); break;
        case 1024: Ifft1024(data); break;
        case 2048: Ifft2048(data); break;
        case 4096: Ifft4096(data); break;
        case 8192: Ifft8192(data); break;
        case 16384: Ifft16384(data); break;
        case 32768: Ifft32768(data); break;
        default: break;
        }
    }
}

void FftDispatch(uint32_t L, double* data, uint32_t mode) {
    switch (mode) {
    case kFftForward:
    case kFftInverse:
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
    default: break;
    }
}

// MDCT setup, window and the direct (order N^2) path.
#include "mdct.h"

#include "mdct_fast.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kMaxLength = 1 << 24; // keeps every index inside int32_t

bool IsPowerOfTwo(int32_t n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// calloc zero-fills the record and every table, so any field MdctCreate never sets stays null or
// 0; that is what leaves log2n, scale and the table pointers at 0 on the direct path.
template <typename T> T* AllocateZeroed(int32_t count) {
    return static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

// The trig layout is N/4 pairs e^(-i 4i pi/N) at 0, N/4 pairs (cos, sin) of (2i+1)pi/(2N) at N/2,
// then N/8 halved pairs e^(-i(4i+2)pi/N) at N, for N + N/4 doubles in all.
void FillFastTables(MdctSetup& s) {
    const int32_t n = s.n, n2 = n / 2, n4 = n / 4, n8 = n / 8;
    double* t = s.trig;
    for (int32_t i = 0; i < n4; ++i) {
        t[2 * i] = std::cos((kPi / n) * (4 * i));
        t[2 * i + 1] = -std::sin((kPi / n) * (4 * i));
        t[n2 + 2 * i] = std::cos((kPi / (2 * n)) * (2 * i + 1));
        t[n2 + 2 * i + 1] = std::sin((kPi / (2 * n)) * (2 * i + 1));
    }
    for (int32_t i = 0; i < n8; ++i) {
        t[n + 2 * i] = std::cos((kPi / n) * (4 * i + 2)) * 0.5;
        t[n + 2 * i + 1] = -std::sin((kPi / n) * (4 * i + 2)) * 0.5;
    }
    // Pairs of mirrored, bit-reversed offsets (even: they address pairs).
    const int32_t bits = s.log2n - 1;
    const int32_t mask = (1 << bits) - 1;
    // i < N/8 fills only the low log2n-3 of the bits reversed, so reversed is a multiple of 4. For
    // N = 64, i = 1: bits 5, reversed 16, mirrored (~16 & 31) - 1 = 14.
    for (int32_t i = 0; i < n8; ++i) {
        int32_t reversed = 0;
        for (int32_t b = 0; b < bits; ++b)
            if (i & (1 << (bits - 1 - b))) reversed |= 1 << b;
        s.bitrev[2 * i + 1] = reversed;
        s.bitrev[2 * i] = (~reversed & mask) - 1;
    }
}

// The test reads only the setup, so forward and inverse of one setup always choose the same path.
// A non-power-of-two above 32 never gets trig and so stays direct.
bool UsesFastPath(const MdctSetup& s) {
    return s.n > 32 && s.trig != nullptr && s.bitrev != nullptr && s.work != nullptr;
}

// out[k] = sum_j in[j] K(j, k), no factor.
void DirectForward(const MdctSetup& s, const double* in, double* out) {
    const int32_t n = s.n;
    // With step = pi/(2N), the cosine argument (2j+1+N/2)(2k+1)pi/(2N) equals the K(j, k) of the
    // header.
    const double step = (kPi / 2) / n;
    for (int32_t k = 0; k < n / 2; ++k) {
        double sum = 0.0;
        for (int32_t j = 0; j < n; ++j)
            sum += in[j] * std::cos((2 * j + 1 + n * 0.5) * step * (2 * k + 1));
        out[k] = sum;
    }
}

// out[j] = (4/N) sum_k in[k] K(j, k).
void DirectInverse(const MdctSetup& s, const double* in, double* out) {
    const int32_t n = s.n;
    for (int32_t j = 0; j < n; ++j) {
        const double a = ((kPi / 2) / n) * (2 * j + 1 + n * 0.5);
        double sum = 0.0;
        for (int32_t k = 0; k < n / 2; ++k)
            sum += in[k] * std::cos((2 * k + 1) * a);
        out[j] = sum * (4.0 / n);
    }
}

} // namespace

MdctSetup* MdctCreate(int32_t n) {
    if (n < 2 || n > kMaxLength) return nullptr;
    MdctSetup* s = AllocateZeroed<MdctSetup>(1);
    if (s == nullptr) return nullptr;
    s->n = n;
    const int32_t n2 = n / 2;
    s->window = AllocateZeroed<double>(n2);
    // A setup without a window is still returned; MdctWindow then writes nothing.
    if (s->window == nullptr) return s;
    for (int32_t i = 0; i < n2; ++i)
        s->window[i] = std::sin((i + 0.5) * kPi / n);
    // Only powers of two above 32 get the fast path; everything else stays direct.
    if (n <= 32 || !IsPowerOfTwo(n)) return s;
    // A failed table returns the partial setup. log2n and scale are set after all three tables, so
    // they stay 0, and MdctDestroy frees whatever was allocated.
    if ((s->bitrev = AllocateZeroed<int32_t>(n / 4)) == nullptr) return s;
    if ((s->trig = AllocateZeroed<double>(n + n / 4)) == nullptr) return s;
    if ((s->work = AllocateZeroed<double>(n)) == nullptr) return s;
    // Rounding the floating logarithm recovers the exact exponent for a power of two, for example
    // 64 gives 6.
    s->log2n = static_cast<int32_t>(std::log(static_cast<double>(n)) / std::log(2.0) + 0.5);
    FillFastTables(*s);
    s->scale = 4.0 / n;
    return s;
}

void MdctDestroy(MdctSetup* setup) {
    if (setup == nullptr) return;
    std::free(setup->trig);
    std::free(setup->bitrev);
    std::free(setup->work);
    std::free(setup->window);
    std::free(setup);
}

void MdctWindow(const MdctSetup* setup, const double* in, double* out) {
    if (setup == nullptr || setup->window == nullptr) return;
    const int32_t n2 = setup->n / 2;
    const double* w = setup->window;
    for (int32_t i = 0; i < n2; ++i) {
        out[i] = in[i] * w[i];
        // The falling half reuses the rising table mirrored. Each index is read before it is
        // written in one iteration, so in == out works.
        out[n2 + i] = in[n2 + i] * w[n2 - 1 - i];
    }
}

void MdctForward(MdctSetup* setup, const double* in, double* out) {
    if (setup == nullptr) return;
    MdctForwardWithWork(setup, in, out, setup->work);
}

void MdctForwardWithWork(const MdctSetup* setup, const double* in, double* out, double* work) {
    if (setup == nullptr) return;
    // The path follows the setup alone, so forward and inverse always agree on
    // where the factor 4/N sits.
    if (UsesFastPath(*setup) && work != nullptr)
        MdctFastForward(*setup, in, out, work);
    else if (!UsesFastPath(*setup))
        DirectForward(*setup, in, out);
}

void MdctInverse(const MdctSetup* setup, const double* in, double* out) {
    if (setup == nullptr) return;
    if (UsesFastPath(*setup))
        MdctFastInverse(*setup, in, out);
    else
        DirectInverse(*setup, in, out);
}

// MDCT of the runtime: N real values -> N/2 coefficients and back, with the
// sine window that makes windowed, half-overlapped blocks add back to the input.
//
// K(j, k) = cos(2 pi / N * (j + 1/2 + N/4) * (k + 1/2)), j < N, k < N/2.
// Block lengths N that are powers of two from 64 up run the fast O(N log N)
// path: forward = (4/N) * sum in[j] K(j, k), inverse = sum in[k] K(j, k).
// Other lengths (N <= 32, or a setup whose fast tables failed to allocate) run
// the direct O(N^2) sums with the factor on the other side: forward without
// factor, inverse times 4/N. Either way inverse(forward(x)) gives
// x[j] - x[N/2 - 1 - j] for j < N/2 and x[j] + x[3N/2 - 1 - j] above.
//
// Memory: MdctCreate allocates the setup and its tables (the only allocation);
// the transforms allocate nothing, evaluate no trigonometric function, and
// write only their output (and the work array). Arrays are the caller's.
//
// Threads (see docs/threads.md): a setup is read-only after MdctCreate except for its own `work`
// array, which MdctForward uses. Two MdctForward calls on one setup must not
// overlap; MdctForwardWithWork takes the caller's work array instead and may
// run concurrently with anything, as may MdctWindow and MdctInverse.
#pragma once

#include <cstdint>

struct MdctSetup {
    int32_t n;       // block length N
    int32_t log2n;   // log2 N (0 on the direct path)
    double* trig;    // N + N/4 rotations (null on the direct path)
    int32_t* bitrev; // N/4 pair offsets (null on the direct path)
    double* work;    // N doubles of scratch for MdctForward (null on the direct path)
    double scale;    // 4/N (0 on the direct path)
    double* window;  // N/2 rising half of the sine window
};

// Null when n < 2, n too large, or the record cannot be allocated. A table
// that cannot be allocated leaves its pointer null (see the header comment).
MdctSetup* MdctCreate(int32_t n);
void MdctDestroy(MdctSetup* setup);

// out[i] = in[i] * w(i) over the whole block of N; in and out may be the same.
void MdctWindow(const MdctSetup* setup, const double* in, double* out);

// N values in, N/2 coefficients out (in and out must not overlap).
void MdctForward(MdctSetup* setup, const double* in, double* out);
// Same, with the caller's work array of N doubles instead of setup->work.
void MdctForwardWithWork(const MdctSetup* setup, const double* in, double* out, double* work);

// N/2 coefficients in, N values out (in and out must not overlap).
void MdctInverse(const MdctSetup* setup, const double* in, double* out);

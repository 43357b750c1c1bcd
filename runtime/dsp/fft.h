// Complex FFT of the runtime: tables, in-place transforms, reorderings, products.
//
// Data: a complex array of n values is 2*n contiguous doubles, real part first
// (re0, im0, re1, im1, ...). The caller owns every array; nothing here keeps a
// pointer to one. Alignment is free (unaligned loads are used).
//
// Sizes: n = 2^L complex values, L = 1 .. 15 (2 .. 32768). Any other size, size
// exponent or mode leaves the array untouched; nothing reports an error.
//
// Scaling: none in either direction. Inverse(Forward(x)) = n * x.
//
// Ordering: the forward transform leaves its output in the order its split-radix
// recursion produces: position j holds X[(n - p(j)) mod n], where
// X[k] = sum_m x[m] e^(-2 pi i k m / n) and p(j) = FftOutputIndex(j, n). The
// inverse takes exactly that order and gives natural order. Gather (mode 4)
// turns the forward output into X[0 .. n-1]; scatter (mode 5) turns a natural-order
// spectrum into the inverse's input order.
//
// Threads (see docs/threads.md): FftEnsureInit() builds the process-wide tables once; a concurrent
// caller waits until they are complete. It must have returned before any
// transform of n >= 8 runs. Afterwards everything here is reentrant, lock-free,
// allocation-free and may run on any thread on distinct arrays.
#pragma once

#include <cstdint>

enum FftMode : uint32_t {
    kFftForward = 0, // natural order in, transform order out
    kFftInverse = 1, // transform order in, natural order out
    kFftGather = 4,  // data[j] = old data[T_n[j]]
    kFftScatter = 5, // data[T_n[j]] = old data[j]
};

// Builds the twiddle and permutation tables once per process; later calls
// return at once. FftInit is the same operation under its second name.
void FftEnsureInit();
inline void FftInit() {
    FftEnsureInit();
}

// Runs mode on the 2^L complex values at data (see FftMode).
void FftDispatch(uint32_t L, double* data, uint32_t mode);

// In-place transform of n complex values; inverse == 0 forward, else inverse.
void Fft(double* data, int32_t n, int32_t inverse);

// Frequency index that the forward transform associates with position j.
uint32_t FftOutputIndex(uint32_t j, uint32_t n);

// T_n[k]: the position at which the forward transform leaves bin k. n must be a
// power of two from 2 to 32768 and k in 0 .. n-1 (not checked).
int32_t FftPermutedIndex(int32_t n, int32_t k);
const int32_t* FftPermutationTable(int32_t n);

// Element-wise complex products over count values. They act only when count is
// even and >= 2; otherwise no array is touched. d may alias a or b.
void ComplexMultiply(double* a, const double* b, int32_t count);                      // a *= b
void ComplexMultiplyInto(double* d, const double* a, const double* b, int32_t count); // d = a*b
void ComplexMultiplyAdd(double* d, const double* a, const double* b, int32_t count);  // d += a*b

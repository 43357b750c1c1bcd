// One routine per size and direction of the split-radix transform: the block is
// n complex values at b, transformed in place without scaling. Each runs the
// routine of its size in the build chosen at preparation (fft_routines.h);
// inside a build, every size calls those of the smaller sizes directly (no
// run-time recursion).
#pragma once

#include <cstdint>

void Fft2(double* b);
void Fft4(double* b);
void Fft8(double* b);
void Fft16(double* b);
void Fft32(double* b);
void Fft64(double* b);
void Fft128(double* b);
void Fft256(double* b);
void Fft512(double* b);
void Fft1024(double* b);
void Fft2048(double* b);
void Fft4096(double* b);
void Fft8192(double* b);
void Fft16384(double* b);
void Fft32768(double* b);

void Ifft2(double* b);
void Ifft4(double* b);
void Ifft8(double* b);
void Ifft16(double* b);
void Ifft32(double* b);
void Ifft64(double* b);
void Ifft128(double* b);
void Ifft256(double* b);
void Ifft512(double* b);
void Ifft1024(double* b);
void Ifft2048(double* b);
void Ifft4096(double* b);
void Ifft8192(double* b);
void Ifft16384(double* b);
void Ifft32768(double* b);

// Passes over the q = N/4 positions of a block of size N, two positions per
// step; twiddles is the table of size N, count8 = N/8.
void FftPass(double* b, const double* twiddles, int32_t count8);       // N = 32 .. 512
void IfftPass(double* b, const double* twiddles, int32_t count8);      // N = 32 .. 512
void FftPassLarge(double* b, const double* twiddles, int32_t count8);  // N = 1024 .. 32768
void IfftPassLarge(double* b, const double* twiddles, int32_t count8); // N = 1024 .. 32768

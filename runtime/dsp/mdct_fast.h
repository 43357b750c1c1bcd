// Steps of the fast MDCT path (powers of two N >= 64 with complete tables).
#pragma once

#include <cstdint>

struct MdctSetup;

void MdctFastForward(const MdctSetup& setup, const double* in, double* out, double* work);
void MdctFastInverse(const MdctSetup& setup, const double* in, double* out);

// Butterfly stages over count values at x, down to fixed 32-point butterflies.
void MdctButterflies(int32_t log2n, const double* trig, double* x, int32_t count);
void MdctButterfly16(double* x);
// Reads x[N/2 .. N-1] (butterflied) and writes the recombined x[0 .. N/2-1].
void MdctBitReverse(const MdctSetup& setup, double* x);

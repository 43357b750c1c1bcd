// Baseline build of the split-radix FFT: SSE2 where the target has it (every
// x86_64), plain doubles elsewhere.
#define TMX_FFT_ROUTINES fftBaselineRoutines
#include "fft_split_radix_body.h"

// AVX2 + FMA build of the split-radix FFT (this file alone is compiled with
// -mavx2 -mfma); used only after FftSelectRoutines has seen CPU support. It
// must hold no dynamically initialised data, which would run at load time.
#define TMX_FFT_PAIR_STEPS 1
#define TMX_FFT_ROUTINES fftAvx2Routines
#include "fft_split_radix_body.h"

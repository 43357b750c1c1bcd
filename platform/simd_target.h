// Whether the target's baseline instruction set has SSE2: every x86-64, and
// 32-bit x86 built for it (-msse2, /arch:SSE2). TMX_HAVE_SSE2 is 1 or 0. The
// one test for the audio path and the detector, so that they agree on which
// form they build. (The transforms, which use nothing of ours, keep their own.)
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TMX_HAVE_SSE2 1
#else
#define TMX_HAVE_SSE2 0
#endif

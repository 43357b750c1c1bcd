// Transforms on blocks of script memory, in place. A block is addressed by the
// index of its first cell and must lie inside one page of 65536 cells; a block
// that would cross a page boundary is rejected and memory is left unchanged.
//
// Size rule (MemFft, MemMdct): a size below 2 is rejected; otherwise the block
// length is the largest power of two 2^L <= size (100 gives 64).
//
// Threads (see docs/threads.md): like CSkarvelMemory::Cell, which may make a page, each call is for
// one thread at a time per memory object; requests on different memory objects
// may run concurrently. The MDCT setups are cached process-wide (one per length,
// filled safely from any thread, never freed); each MDCT request works in its own
// stack scratch (2*N doubles forward, N inverse: at most 64 KB), never in the
// shared setup. Only the first request of a length allocates (its setup):
// MemMdctPrepare makes it ahead of time, off the audio thread.
#pragma once

#include <cstdint>

class CSkarvelMemory;

// FftDispatch on 2^L complex values (2^(L+1) cells) at index, L = 4 .. 15.
void MemFft(CSkarvelMemory& memory, int32_t index, int32_t size, uint32_t mode);

// Windowed MDCT of N = 2^L cells at index, L = 5 .. 12 (N = 32 .. 4096).
// Forward (inverse == 0): cells index .. index+N-1 -> N/2 coefficients at index;
// the upper N/2 cells keep their input. Inverse: N/2 coefficients at index ->
// N windowed values at index. Forward then inverse gives the windowed, aliased
// block; overlap-adding such blocks N/2 apart gives the signal back.
void MemMdct(CSkarvelMemory& memory, int32_t index, int32_t size, uint8_t inverse);

// Makes the cached MDCT setup for size (same size rule); false if it failed.
bool MemMdctPrepare(int32_t size);

// Complex values at destination *= those at source, count rounded down to even
// (nothing below 2). The pages of both indices are made even then.
void MemComplexMultiply(CSkarvelMemory& memory, int32_t destination, int32_t source, int32_t count);

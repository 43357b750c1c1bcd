// In-place reorderings along the precomputed cycles of T_n; L = 2 .. 15 only.
#pragma once

#include <cstdint>

void FftGather(uint32_t L, double* data);  // data[j] = old data[T_n[j]]
void FftScatter(uint32_t L, double* data); // data[T_n[j]] = old data[j]

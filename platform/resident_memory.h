// Memory whose pages are in physical memory before anyone uses it, for what
// the audio thread reads and writes: its first access there must not wait for
// the system to supply a page.
#pragma once

#include <cstddef>

namespace platform {

// `bytes` of zeros, page-aligned, every page committed before this returns (in
// one call where the system has one, else by writing each page); nullptr for 0
// bytes or when the system has no memory to give.
// Calls the system: never on the audio thread.
void* AllocateResident(std::size_t bytes);

// Gives back a block of AllocateResident, with the `bytes` it was asked for.
// Ignores nullptr.
void FreeResident(void* block, std::size_t bytes);

// What commits the pages where the system has no call for it (both back ends):
// one store per 4 KiB (no page is smaller) and one at the last byte, through
// a volatile pointer, so that stores of the zeros already there are kept.
inline void WriteEveryPage(void* block, std::size_t bytes) {
    volatile unsigned char* cells = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; i += 4096)
        cells[i] = 0;
    cells[bytes - 1] = 0;
}

} // namespace platform

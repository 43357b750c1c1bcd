/*
 * Gives paged storage that is made on demand: Cell() makes the page directory on first use and
 * then each page on its first touch, counting pages in pageCount. HasPage() only looks and never
 * creates. FreeAll() deletes pages until that count reaches zero, then drops the directory, and
 * the destructor does the same. If an allocation fails, Cell() answers with the zeroed
 * fallbackCell.
 */
#include "runtime/skarvel_memory.h"

#include <new>

CSkarvelMemory::CSkarvelMemory() = default;

CSkarvelMemory::~CSkarvelMemory() {
    FreeAll();
}

double& CSkarvelMemory::Cell(int32_t index) {
    if (!pages) {
        pages.reset(new (std::nothrow) double*[kPageCount]());
        if (!pages) {
            fallbackCell = 0.0;
            return fallbackCell;
        }
    }
    // The arithmetic shift keeps the sign, and masking the uint32_t cast folds negative page
    // numbers into the upper half of the directory: index -1 gives page -1, which is slot 65535,
    // and element 65535.
    double*& page = pages[static_cast<uint32_t>(index >> kPageShift) & (kPageCount - 1)];
    if (!page) {
        page = new (std::nothrow) double[kPageCells]();
        if (!page) {
            fallbackCell = 0.0;
            return fallbackCell;
        }
        ++pageCount;
    }
    return page[index & (kPageCells - 1)];
}

bool CSkarvelMemory::HasPage(int32_t pageNumber) const {
    // Valid page numbers run from -32768 to 32767, the same range that Cell() maps onto the
    // directory slots.
    if (!pages || pageNumber < -(kPageCount / 2) || pageNumber >= kPageCount / 2) return false;
    return pages[static_cast<uint32_t>(pageNumber) & (kPageCount - 1)] != nullptr;
}

void CSkarvelMemory::FreeAll() {
    if (pages)
        for (int32_t i = 0; i < kPageCount && pageCount > 0; ++i)
            if (pages[i]) {
                delete[] pages[i];
                --pageCount;
            }
    pages.reset();
    pageCount = 0;
}

#include "runtime/skarvel_memory.h"

#include <new>

CSkarvelMemory::CSkarvelMemory() : pages(new double*[kPageCount]()) {}

CSkarvelMemory::~CSkarvelMemory() {
    FreeAll();
}

double& CSkarvelMemory::Cell(int32_t index) {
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
    if (pageNumber < -(kPageCount / 2) || pageNumber >= kPageCount / 2) return false;
    return pages[static_cast<uint32_t>(pageNumber) & (kPageCount - 1)] != nullptr;
}

void CSkarvelMemory::FreeAll() {
    if (pageCount == 0) return;
    for (int32_t i = 0; i < kPageCount; ++i) {
        delete[] pages[i];
        pages[i] = nullptr;
    }
    pageCount = 0;
}

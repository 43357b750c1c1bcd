// Test-only definition of CSkarvelMemory, following its header's contract.
#include "memory_stub.h"

#include "runtime/skarvel_memory.h"

#include <new>

// When set, Cell allocates no missing page and hands back dummyCell instead; pages already
// allocated keep working.
bool memoryStubFailAllocation = false;

namespace {
double dummyCell = 0.0;
}

CSkarvelMemory::CSkarvelMemory() : pages(new double*[kPageCount]()) {}

CSkarvelMemory::~CSkarvelMemory() {
    FreeAll();
}

double& CSkarvelMemory::Cell(int32_t index) {
    // The page number and the cell offset are both masked to the table's sizes, so any index,
    // negative ones included, lands on some cell.
    double*& page = pages[static_cast<uint32_t>(index >> kPageShift) & (kPageCount - 1)];
    if (page == nullptr) {
        page = memoryStubFailAllocation ? nullptr : new (std::nothrow) double[kPageCells]();
        // Every failed allocation returns this one shared cell, and the page stays null, so the
        // next access to it tries to allocate again.
        if (page == nullptr) return dummyCell;
        ++pageCount;
    }
    return page[index & (kPageCells - 1)];
}

bool CSkarvelMemory::HasPage(int32_t pageNumber) const {
    return pages[static_cast<uint32_t>(pageNumber) & (kPageCount - 1)] != nullptr;
}

void CSkarvelMemory::FreeAll() {
    for (int32_t i = 0; i < kPageCount; ++i) {
        delete[] pages[i];
        pages[i] = nullptr;
    }
    pageCount = 0;
}

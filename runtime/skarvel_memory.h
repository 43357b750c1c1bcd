// Script memory: doubles addressed by a signed 32-bit cell index, held in pages
// of 65536 cells. Page number = index >> 16 (arithmetic), element = index & 0xFFFF.
// A page is made zero-filled on first touch and stays at its address until
// FreeAll(), so a reference returned by Cell() stays valid until then.
//
// The page directory itself is made at the first Cell() (512 KB on 64-bit
// targets), so an effect that never touches script memory pays nothing for it.
//
// Threads: Cell() may create a page and so is for one thread at a time per
// object (see docs/threads.md). FindPage() never creates anything: a reader that only looks at
// pages it knows exist (made earlier by the writer, before a hand-over) is cheap.
#pragma once

#include <cstdint>
#include <memory>

class CSkarvelMemory {
  public:
    static constexpr int32_t kPageShift = 16;
    static constexpr int32_t kPageCells = 1 << kPageShift;
    static constexpr int32_t kPageCount = 1 << (32 - kPageShift);

    CSkarvelMemory();
    ~CSkarvelMemory();
    CSkarvelMemory(const CSkarvelMemory&) = delete;
    CSkarvelMemory& operator=(const CSkarvelMemory&) = delete;

    // Reference to the cell at index; makes its page when missing. Never fails:
    // when the page cannot be made it answers this object's own fallback cell,
    // set to 0 on each such answer (so no other instance or thread shares it).
    double& Cell(int32_t index);

    // The page holding index, or null when it was never touched.
    double* FindPage(int32_t index) const {
        if (!pages) return nullptr;
        return pages[static_cast<uint32_t>(index >> kPageShift) & (kPageCount - 1)];
    }
    bool HasPage(int32_t pageNumber) const;
    int32_t PageCount() const { return pageCount; }

    // Frees every page and the directory (the default open hook and the
    // teardown).
    void FreeAll();

  protected:
    // Direct page table: one slot per possible page number, so a look-up of an
    // existing page is one load instead of an ordered-map search; null until
    // the first Cell().
    std::unique_ptr<double*[]> pages;
    int32_t pageCount = 0;
    double fallbackCell = 0.0;
};

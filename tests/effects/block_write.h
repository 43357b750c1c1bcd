// A host parameter write made between two process calls of a test render.
#pragma once

namespace tmxtest {

// A parameter write (normalised value) before block `block` (-1: before the
// first).
struct BlockWrite {
    int block;
    int index;
    float value;
};

} // namespace tmxtest

// The AVX2 frame: built with -mavx2 (and without contraction into FMA).
#include "effects/surround/tmx5_frame_body.h"

namespace tmx5 {

FrameFunction Avx2Frame() {
    return &Frame<tmx::Avx2Isa>;
}

} // namespace tmx5

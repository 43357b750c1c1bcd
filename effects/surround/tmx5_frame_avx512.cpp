// The AVX-512 frame: built with -mavx512f -mavx512dq -mavx512vl (and without
// contraction into FMA).
#include "effects/surround/tmx5_frame_body.h"

namespace tmx5 {

FrameFunction Avx512Frame() {
    return &Frame<tmx::Avx512Isa>;
}

} // namespace tmx5

#include "effects/common/glue/chunk_check.h"

#include "runtime/skarvel.h"

#include <cstring>

namespace tmx {

bool ChunkCouldBeOurs(const void* data, int32_t byteSize, const ChunkBounds& bounds) {
    constexpr int32_t kFloat = static_cast<int32_t>(sizeof(float));
    constexpr int32_t kOwnBytes = (1 + kSerializedSliders) * kFloat;
    // A restore ignores the bytes after the last whole float.
    if (data == nullptr || byteSize < kFloat || byteSize >= kOwnBytes + kFloat) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof value); // the host's bytes need not be aligned
    if (value != kChunkMarker) return false;
    const int32_t count = byteSize / kFloat;
    for (int32_t i = 1; i < count; ++i) {
        std::memcpy(&value, bytes + i * kFloat, sizeof value);
        const ValueBounds& b = bounds.slider[i];
        if (!(value >= b.low && value <= b.high)) return false; // a NaN too
    }
    return true;
}

} // namespace tmx

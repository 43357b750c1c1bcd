// Whether the bytes a host hands to an effect's chunk restore could be a
// chunk the effect saved: the marker first, no more bytes than its own chunk
// (less three ignored trailing bytes), and every value one its slider can
// hold. Hosts hand back whatever they stored, and a chunk of another plug-in,
// of random bytes or of text would otherwise set sliders to values no control
// reaches (a NaN, a threshold of 500 dB). A short chunk with the marker first
// restores the sliders it holds, as the runtime's restore does.
//
// The check is one pass over at most 65 floats; it allocates nothing, takes no
// lock and runs on any thread, before the restore changes anything.
#pragma once

#include "effects/common/glue/effect_hooks.h"
#include "effects/common/tables/editor_layout.h"

#include <cstddef>
#include <cstdint>

namespace tmx {

// The lowest and highest value one slider can hold in a saved chunk.
struct ValueBounds {
    double low = 0.0;
    double high = 0.0;
};

// Bounds of sliders 1 to kSerializedSliders (entry 0 unused). A slider of the
// effect's table spans its definition's range, widened where its editor fader
// reaches further (Knee to 30 dB): host writes stay in the definition, fader
// drags in the fader's range. A slider number the table does not define holds
// 0, as nothing but a restore writes it.
struct ChunkBounds {
    ValueBounds slider[kSerializedSliders + 1];
};

constexpr ChunkBounds MakeChunkBounds(const SliderRow* rows, size_t rowCount,
                                      const FaderRow* faders, size_t faderCount) {
    ChunkBounds bounds{};
    for (size_t i = 0; i < rowCount; ++i) {
        const SliderRow& row = rows[i];
        if (row.number < 1 || row.number > kSerializedSliders) continue;
        ValueBounds& b = bounds.slider[row.number];
        b.low = row.minimum;
        b.high = row.maximum;
        for (size_t f = 0; f < faderCount; ++f) {
            if (faders[f].slider != row.number) continue;
            if (faders[f].minimum < b.low) b.low = faders[f].minimum;
            if (faders[f].maximum > b.high) b.high = faders[f].maximum;
        }
    }
    return bounds;
}

// True when `byteSize` bytes at `data` could be a chunk saved by the effect
// whose bounds these are. Null data, a size under 4 bytes or a negative one
// is not.
bool ChunkCouldBeOurs(const void* data, int32_t byteSize, const ChunkBounds& bounds);

} // namespace tmx

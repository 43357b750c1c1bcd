// Process calls with any sample values (NaN, infinities, denormals, 1e30, any
// bit pattern) and any frame count (negative, 0, up to 8192, with buffers of
// that many frames as a host provides), on either path, in place or not,
// interleaved with parameter writes. After whatever came before, a block of
// finite input plays finite audio.
#include "fuzz/fuzz_plugin.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <limits>

namespace {

constexpr int32_t kMaxFrames = 8192;

// Sample j of the block: raw bits from the input, or one of the values hosts
// get wrong most often.
template <typename Sample> Sample NextSample(FuzzedDataProvider& input) {
    const uint8_t kind = input.ConsumeIntegral<uint8_t>();
    switch (kind % 8) {
    case 0:
        return std::numeric_limits<Sample>::quiet_NaN();
    case 1:
        return std::numeric_limits<Sample>::infinity();
    case 2:
        return -std::numeric_limits<Sample>::infinity();
    case 3:
        return std::numeric_limits<Sample>::denorm_min() * static_cast<Sample>(kind);
    case 4:
        return static_cast<Sample>(kind & 1 ? 1e30 : -1e30);
    default: {
        Sample value{};
        uint64_t bits = input.ConsumeIntegral<uint64_t>();
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

template <typename Sample> void Block(fuzz::Instance& plugin, FuzzedDataProvider& input) {
    int32_t frames = input.ConsumeIntegral<int32_t>();
    if (frames > kMaxFrames) frames = frames % kMaxFrames;
    const bool inPlace = input.ConsumeBool();
    const size_t length = frames > 0 ? static_cast<size_t>(frames) : 0;
    std::vector<std::vector<Sample>> in(fuzz::kChannels, std::vector<Sample>(length));
    std::vector<std::vector<Sample>> out(fuzz::kChannels, std::vector<Sample>(length));
    // A run of one value per channel keeps short inputs meaningful.
    for (auto& channel : in) {
        const Sample fill = NextSample<Sample>(input);
        for (size_t j = 0; j < length; ++j)
            channel[j] =
                input.remaining_bytes() > 0 && (j & 7) == 0 ? NextSample<Sample>(input) : fill;
    }
    Sample* inPointers[fuzz::kChannels];
    Sample* outPointers[fuzz::kChannels];
    for (int c = 0; c < fuzz::kChannels; ++c) {
        inPointers[c] = in[static_cast<size_t>(c)].data();
        outPointers[c] = inPlace ? inPointers[c] : out[static_cast<size_t>(c)].data();
    }
    if constexpr (std::is_same<Sample, float>::value)
        plugin.record->processReplacing(plugin.record, inPointers, outPointers, frames);
    else
        plugin.record->processDoubleReplacing(plugin.record, inPointers, outPointers, frames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::Instance plugin;
    vst2::AEffect* record = plugin.record;
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        const uint8_t action = input.ConsumeIntegral<uint8_t>();
        switch (action % 3) {
        case 0:
            Block<float>(plugin, input);
            break;
        case 1:
            Block<double>(plugin, input);
            break;
        default: {
            const int32_t index = input.ConsumeIntegralInRange<int32_t>(0, record->numParams);
            record->setParameter(record, index, input.ConsumeFloatingPointInRange(0.0f, 1.0f));
            break;
        }
        }
    }
    plugin.ExpectFiniteAudio();
    return 0;
}

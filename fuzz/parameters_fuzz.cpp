// Parameter writes and reads with any index and any float (NaN, infinities,
// denormals, values far outside 0..1), interleaved with saves and restores of
// the state. A read of a defined parameter answers a value in 0..1; the
// plug-in then plays finite audio.
#include "fuzz/fuzz_plugin.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::Instance plugin;
    vst2::AEffect* record = plugin.record;
    std::vector<uint8_t> chunk;
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        const uint8_t action = input.ConsumeIntegral<uint8_t>();
        // Mostly indices near the defined ones, sometimes any 32-bit index.
        int32_t index = (action & 0x80) ? input.ConsumeIntegral<int32_t>()
                                        : input.ConsumeIntegralInRange<int32_t>(-2, 20);
        float value = 0.0f;
        const uint32_t bits = input.ConsumeIntegral<uint32_t>();
        std::memcpy(&value, &bits, sizeof value);
        switch (action % 4) {
        case 0:
        case 1:
            record->setParameter(record, index, value);
            break;
        case 2: {
            void* saved = nullptr;
            const auto n = plugin.Dispatch(vst2::effGetChunk, 0, 0, &saved);
            if (n > 0 && saved)
                chunk.assign(static_cast<uint8_t*>(saved), static_cast<uint8_t*>(saved) + n);
            break;
        }
        default:
            if (!chunk.empty())
                plugin.Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(chunk.size()),
                                chunk.data());
            break;
        }
        const float read = record->getParameter(record, index);
        if (index >= 0 && index < record->numParams && !(read >= 0.0f && read <= 1.0f))
            fuzz::Fail("a parameter reads outside 0..1");
        if ((index < 0 || index >= record->numParams) && read != 0.0f)
            fuzz::Fail("an undefined parameter reads other than 0");
    }
    plugin.ExpectFiniteAudio();
    return 0;
}

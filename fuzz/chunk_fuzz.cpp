// Chunk restore with any bytes and any byte size, including negative ones and
// sizes shorter than the bytes (never longer: the host owns that many). A
// restore answers 0 (refused, the state saves as before) or the byte size;
// the state must save again, a saved chunk must be taken back and save the
// same way twice, and the plug-in must play finite audio.
#include "fuzz/fuzz_plugin.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint8_t sizeMode = input.ConsumeIntegral<uint8_t>();
    const int32_t sizeValue = input.ConsumeIntegral<int32_t>();
    const bool markerFirst = input.ConsumeBool();
    std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    // Most chunks a host hands back start with the marker; let the fuzzer
    // reach past it easily.
    if (markerFirst && bytes.size() >= 4) std::memcpy(bytes.data(), &kChunkMarker, 4);

    int32_t byteSize = static_cast<int32_t>(bytes.size());
    switch (sizeMode % 4) {
    case 1:
        byteSize = sizeValue < 0 ? sizeValue : -1 - sizeValue;
        break; // negative
    case 2:    // shorter than the bytes
        if (!bytes.empty())
            byteSize = static_cast<int32_t>(static_cast<uint32_t>(sizeValue) % bytes.size());
        break;
    case 3:
        byteSize = 0;
        break;
    default:
        break;
    }

    fuzz::Instance plugin;
    const auto save = [&plugin] {
        void* saved = nullptr;
        const auto savedSize = plugin.Dispatch(vst2::effGetChunk, 0, 0, &saved);
        if (savedSize <= 0 || !saved) fuzz::Fail("no chunk saved");
        return std::vector<uint8_t>(static_cast<uint8_t*>(saved),
                                    static_cast<uint8_t*>(saved) + savedSize);
    };
    void* at = bytes.empty() ? nullptr : bytes.data();
    for (vst2::int32 preset : {0, 1}) { // as a bank and as a preset
        const std::vector<uint8_t> before = save();
        const auto answer = plugin.Dispatch(vst2::effSetChunk, preset, byteSize, at);
        if (answer != 0 && answer != byteSize)
            fuzz::Fail("a restore answered neither 0 nor its size");
        if (answer == 0 && save() != before) fuzz::Fail("a refused chunk changed the state");
    }

    const std::vector<uint8_t> first = save();
    const auto answer =
        plugin.Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(first.size()),
                        const_cast<uint8_t*>(first.data()));
    if (answer != static_cast<vst2::intptr>(first.size()))
        fuzz::Fail("a chunk the plug-in saved was not taken back");
    if (save() != first) fuzz::Fail("a saved chunk restored and saved again differs");
    for (int i = 0; i < plugin.record->numParams; ++i) {
        const float value = plugin.record->getParameter(plugin.record, i);
        (void)value;
    }
    plugin.ExpectFiniteAudio();
    return 0;
}

// Text requests into buffers of exactly the documented size, with guard bytes
// on both sides: no request may write outside its buffer, and every answer
// ends with a zero inside it. Parameter values and the program name change
// in between, so that displays and names vary.
#include "fuzz/fuzz_plugin.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>

namespace {

constexpr size_t kGuard = 16;
constexpr unsigned char kGuardByte = 0xA5;

// Runs one request with a buffer of `size` bytes and checks the guards and
// the terminating zero.
template <typename Request> void Guarded(int size, bool mustTerminate, Request request) {
    std::vector<unsigned char> buffer(kGuard + static_cast<size_t>(size) + kGuard, kGuardByte);
    char* text = reinterpret_cast<char*>(buffer.data() + kGuard);
    request(text);
    for (size_t i = 0; i < kGuard; ++i)
        if (buffer[i] != kGuardByte || buffer[kGuard + static_cast<size_t>(size) + i] != kGuardByte)
            fuzz::Fail("a text request wrote outside its buffer");
    if (mustTerminate && !std::memchr(text, 0, static_cast<size_t>(size)))
        fuzz::Fail("a text answer has no terminating zero inside its buffer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::Instance plugin;
    vst2::AEffect* record = plugin.record;
    for (int step = 0; step < 48 && input.remaining_bytes() > 0; ++step) {
        const uint8_t action = input.ConsumeIntegral<uint8_t>();
        const int32_t index = (action & 0x80) ? input.ConsumeIntegral<int32_t>()
                                              : input.ConsumeIntegralInRange<int32_t>(-2, 20);
        switch (action % 10) {
        case 0: {
            float value = 0.0f;
            const uint32_t bits = input.ConsumeIntegral<uint32_t>();
            std::memcpy(&value, &bits, sizeof value);
            record->setParameter(record, index, value);
            break;
        }
        case 1: // a program name of any bytes, at most the documented length
        {
            const std::string name = input.ConsumeRandomLengthString(vst2::kMaxProgNameLen - 1);
            std::vector<char> buffer(vst2::kMaxProgNameLen, 0); // exactly the host's size
            std::memcpy(buffer.data(), name.data(), name.size());
            plugin.Dispatch(vst2::effSetProgramName, 0, 0, buffer.data());
            break;
        }
        case 2:
        case 3:
        case 4: {
            const vst2::int32 opcodes[] = {vst2::effGetParamName, vst2::effGetParamLabel,
                                           vst2::effGetParamDisplay};
            const int sizes[] = {vst2::kParamNameLen, vst2::kParamLabelLen, vst2::kParamDisplayLen};
            Guarded(sizes[action % 10 - 2], true,
                    [&](char* text) { plugin.Dispatch(opcodes[action % 10 - 2], index, 0, text); });
            break;
        }
        case 5:
            Guarded(vst2::kMaxProgNameLen, true,
                    [&](char* text) { plugin.Dispatch(vst2::effGetProgramName, 0, 0, text); });
            break;
        case 6:
            Guarded(vst2::kMaxProgNameLen, false, [&](char* text) {
                plugin.Dispatch(vst2::effGetProgramNameIndexed, index, index, text);
            });
            break;
        case 7:
            Guarded(vst2::kMaxEffectNameLen, true,
                    [&](char* text) { plugin.Dispatch(vst2::effGetEffectName, 0, 0, text); });
            break;
        case 8:
            Guarded(vst2::kMaxVendorStrLen, true,
                    [&](char* text) { plugin.Dispatch(vst2::effGetVendorString, 0, 0, text); });
            break;
        default:
            Guarded(vst2::kMaxProductStrLen, true,
                    [&](char* text) { plugin.Dispatch(vst2::effGetProductString, 0, 0, text); });
            break;
        }
    }
    return 0;
}

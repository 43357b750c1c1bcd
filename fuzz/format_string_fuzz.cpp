// FormatScriptText and the FormatString built-in with any format text and any
// values: no crash, no sanitizer report, no text longer than 511 bytes, and
// the built-in stores exactly what FormatScriptText gives.
#include "runtime/builtins.h"
#include "runtime/format_string.h"
#include "runtime/skarvel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The string ids a '%s' may read: any value, including the fuzzer's own text.
constexpr int32_t kFormatId = 190000;
constexpr int32_t kDestinationId = 190001;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    TSkarvel effect;
    const size_t count = input.ConsumeIntegralInRange<size_t>(0, 6);
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) {
        // Small integers (string ids, characters) as often as any double.
        if (input.ConsumeBool()) {
            values.push_back(input.ConsumeIntegralInRange<int>(-3, 190003));
        } else {
            double value = 0.0;
            const uint64_t bits = input.ConsumeIntegral<uint64_t>();
            std::memcpy(&value, &bits, sizeof value);
            values.push_back(value);
        }
    }
    effect.SetString(1, input.ConsumeRandomLengthString(64));
    const std::string format = input.ConsumeRemainingBytesAsString();

    const std::string text = FormatScriptText(format, values.data(), values.size(), effect);
    if (text.size() > kFormatTextMax) Fail("a formatted text longer than its bound");

    // The built-in with the first two values (or none), against the function.
    effect.SetString(kFormatId, format);
    const double pair[2] = {values.empty() ? 0.0 : values[0], values.size() < 2 ? 1.0 : values[1]};
    const size_t passed = values.empty() ? 0 : 2;
    const std::string expected = FormatScriptText(format, pair, passed, effect);
    if (passed)
        builtins::FormatString(effect, kDestinationId, kFormatId, {pair[0], pair[1]});
    else
        builtins::FormatString(effect, kDestinationId, kFormatId, {});
    if (effect.GetString(kDestinationId) != expected)
        Fail("the built-in stored another text than FormatScriptText gives");
    return 0;
}

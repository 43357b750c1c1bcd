// What TMX-5 and TMX-2 share around their compressors: the environment
// variables at the front of each effect's variable area with RestoreHostValues
// and the environment step of OnInit, slider tables, and the block and
// serialise hooks.
//
// Threads: see docs/threads.md (the environment variables are shared,
// BlockVariables belong to the audio thread, serializeIndex to the thread that
// saves or restores a chunk).
#pragma once

#include "effects/common/tables/slider_row.h"
#include "runtime/shared_value.h"
#include "runtime/skarvel.h"

#include <cstddef>
#include <cstdint>

namespace tmx {

// The front of both effects' variable areas.
struct EnvironmentVariables {
    SharedDouble colourR, colourG, colourB, colourA; // drawing colour, 0..1
    SharedDouble currentFont;
    SharedDouble displayUpdateRequest;           // non-zero: OnBlock raises a display update
    SharedDouble sampleRate, hostSampleRate;     // Hz
    SharedDouble channelCount, hostChannelCount; // host's input count
    SharedDouble blockSize, hostBlockSize;       // frames
    SharedDouble tempo, hostTempo;               // beats per minute
    SharedDouble timeSigNumerator, hostTimeSigNumerator;
    SharedDouble timeSigDenominator, hostTimeSigDenominator;
    SharedDouble buildTextId; // string id of the build text

    void Clear() { *this = EnvironmentVariables(); }
};

// Copies each host copy into its current value.
inline void RestoreHostValues(EnvironmentVariables& env) {
    env.sampleRate = env.hostSampleRate.Get();
    env.channelCount = env.hostChannelCount.Get();
    env.blockSize = env.hostBlockSize.Get();
    env.tempo = env.hostTempo.Get();
    env.timeSigNumerator = env.hostTimeSigNumerator.Get();
    env.timeSigDenominator = env.hostTimeSigDenominator.Get();
}

// OnInit's environment step: redraw rate 30, colour 0, the host's sample
// rate, input count, block size and tempo into both copies (0 for a value that
// is not finite), the time signature from its host copies, buildTextId 10000.
void InitEnvironment(TSkarvel& effect, EnvironmentVariables& env);

// String id of the build text, registered by both effects.
constexpr int32_t kBuildTextId = 10000;

// Defines the sliders of `rows` in order (no bound variable, empty path and
// label), each choice list right after its slider.
void AddSliders(TSkarvel& effect, const SliderRow* rows, size_t count);

// The slider table row of slider `number`, or null.
const SliderRow* FindSliderRow(const SliderRow* rows, size_t count, int32_t number);

// Slider `number`'s value held to its row's range (its default when the value
// is not finite). Sliders leave their range only through a restored chunk,
// which may hold anything; a make-up gain computed from such a value could
// turn every sample into an infinity.
double SliderInRange(const TSkarvel& effect, const SliderRow* rows, size_t count, int32_t number);

// A string table entry.
struct StringRow {
    int32_t id;
    const char* text;
};

// Registers `rows` with SetString, in the order given (rising ids).
void RegisterStrings(TSkarvel& effect, const StringRow* rows, size_t count);

// Variables of the block hook (audio thread).
struct BlockVariables {
    double lastTickTime = 0.0;    // wall clock, s, of the last 0.25 s tick
    double latencySamples = 0.0;  // latency the effect wants reported
    double reportedLatency = 0.0; // latency last reported
};

// Seconds since the epoch, microsecond resolution (user-space read on the
// usual platforms, no kernel call).
double WallClockSeconds();
using WallClock = double (*)();

// The block hook: display-update tick every 0.25 s, latency report, host time
// signature and transport queries, RestoreHostValues last.
void RunBlockHook(TSkarvel& effect, EnvironmentVariables& env, BlockVariables& block,
                  WallClock clock = WallClockSeconds);

// The sliders a state chunk holds, 1 to this, after the marker.
constexpr int32_t kSerializedSliders = 64;

// The serialise hook: moves sliders 1 to 64 through chunk record 0 in the
// record's direction; leaves serializeIndex at 65.
void RunSerializeHook(TSkarvel& effect, double& serializeIndex);

} // namespace tmx

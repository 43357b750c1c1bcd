/*
 * Shared hook code for the two compressor effects. InitEnvironment fills the environment variables
 * when the effect starts. RunBlockHook runs on the audio thread at each block boundary: it reports
 * display and latency changes, reads the host's time signature, and resets the current environment
 * values from their host copies. The slider helpers define sliders from a table, find rows and
 * clamp values. RunSerializeHook moves the saved sliders through the chunk record.
 */
#include "effects/common/glue/effect_hooks.h"

#include "runtime/script_value.h"
#include "vst/host_services.h"
#include "vst/vest_api.h"

#include <chrono>
#include <cmath>

namespace tmx {

namespace {
// Keeps a host answer that is NaN or infinite out of the environment variables; it becomes 0.
double FiniteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

void InitEnvironment(TSkarvel& effect, EnvironmentVariables& env) {
    effect.redrawRate = 30.0;
    env.colourA = 0.0;
    env.colourB = 0.0;
    env.colourG = 0.0;
    env.colourR = 0.0;
    // Each host value goes into both copies, so a later RestoreHostValues puts back the same
    // value.
    const double rate = FiniteOrZero(VeSTGetSampleRate(effect.adapter));
    env.hostSampleRate = rate;
    env.sampleRate = rate;
    const double channels = FiniteOrZero(VeSTGetNumInputs(effect.adapter));
    env.hostChannelCount = channels;
    env.channelCount = channels;
    const double block = FiniteOrZero(VeSTGetBlockSize(effect.adapter));
    env.hostBlockSize = block;
    env.blockSize = block;
    const double tempo = FiniteOrZero(VeSTGetTempo(effect.adapter));
    env.hostTempo = tempo;
    env.tempo = tempo;
    env.timeSigNumerator = FiniteOrZero(env.hostTimeSigNumerator);
    env.timeSigDenominator = FiniteOrZero(env.hostTimeSigDenominator);
    env.buildTextId = kBuildTextId;
}

void AddSliders(TSkarvel& effect, const SliderRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const SliderRow& row = rows[i];
        effect.AddSlider(row.number, nullptr, row.defaultValue, row.minimum, row.maximum, row.step,
                         "", "", row.name);
        // The choices attach to the slider just added, which is the last entry in sliderDefs.
        if (row.choice0) effect.sliderDefs.back().choices.push_back(row.choice0);
        if (row.choice1) effect.sliderDefs.back().choices.push_back(row.choice1);
    }
}

const SliderRow* FindSliderRow(const SliderRow* rows, size_t count, int32_t number) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i].number == number) return &rows[i];
    return nullptr;
}

double SliderInRange(const TSkarvel& effect, const SliderRow* rows, size_t count, int32_t number) {
    const SliderRow* row = FindSliderRow(rows, count, number);
    // The mask keeps the index within 0..127, so slider number 130 reads slider 2.
    const double value = effect.sliders[number & 0x7F];
    if (!row) return std::isfinite(value) ? value : 0.0;
    if (!std::isfinite(value)) return row->defaultValue;
    // Example: with a row range of 0..10, a value of 12 gives 10 and a value of -3 gives 0.
    return value < row->minimum ? row->minimum : (value > row->maximum ? row->maximum : value);
}

void RegisterStrings(TSkarvel& effect, const StringRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
        effect.SetString(rows[i].id, rows[i].text);
}

double WallClockSeconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    // Whole seconds and the microsecond remainder are converted separately: 2500000 µs gives 2 +
    // 0.5 = 2.5 s.
    return static_cast<double>(micro / 1000000) + static_cast<double>(micro % 1000000) * 1e-6;
}

void RunBlockHook(TSkarvel& effect, EnvironmentVariables& env, BlockVariables& block,
                  WallClock clock) {
    const double now = clock();
    // Ticks at most once per 0.25 s; with the last tick at 10.0, a reading of 10.3 ticks and 10.2
    // does not. The request is cleared before the update call.
    if (now - block.lastTickTime > 0.25) {
        if (ScriptTrue(env.displayUpdateRequest)) {
            env.displayUpdateRequest = 0.0;
            VeSTUpdateDisplay(effect.adapter);
        }
        // The next interval counts from after the display update.
        block.lastTickTime = clock(); // a fresh reading, after the update
    }
    // A non-zero difference means the latency changed, so the host is told only once per change.
    if (ScriptTrue(block.latencySamples - block.reportedLatency)) {
        block.reportedLatency = block.latencySamples;
        VeSTSetInitialDelay(effect.adapter, ScriptToInt(block.latencySamples));
    }
    double tempo = 0.0, numerator = 0.0, denominator = 0.0;
    // If the query fails, the host copies keep their previous values.
    if (VeSTGetTimeSignature(effect.adapter, &tempo, &numerator, &denominator)) {
        env.hostTempo = tempo;
        env.hostTimeSigNumerator = numerator;
        env.hostTimeSigDenominator = denominator;
    }
    // The block hook's transport queries, in this order; neither effect uses
    // the answers.
    VeSTIsPlaying(effect.adapter);
    VeSTIsRecording(effect.adapter);
    VeSTGetPpqPos(effect.adapter);
    // Runs last so that script writes to the current values from this block are undone before the
    // next block.
    RestoreHostValues(env);
}

void RunSerializeHook(TSkarvel& effect, double& serializeIndex) {
    CSkarvelFile& record = effect.ChunkRecord();
    // The double index is converted and masked to pick sliders 1 to 64 in order; the record
    // decides whether each value is read or written.
    for (serializeIndex = 1.0; serializeIndex <= kSerializedSliders;
         serializeIndex = serializeIndex + 1.0) {
        const int32_t number = ScriptToInt(serializeIndex) & 0x7F;
        record.TransferValue(effect.sliders[number]);
    }
}

} // namespace tmx

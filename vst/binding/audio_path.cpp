// The two process entries: run the block hook once, then for every frame copy
// the inputs into the sample variables, run the sample hook and copy the
// sample variables out. Inputs of a frame are all read before its outputs are
// written, so hosts may process in place. Nothing here allocates or locks.
#include "vst/binding/callbacks.h"

#include "runtime/skarvel.h"
#include "vst/vest_api.h"

#include <cfloat>
#include <cmath>
#include <mutex>

namespace {

// Each entry reads the channel count once per process, at its first call, and
// keeps it for every instance: all instances of a plug-in share one count.
struct ChannelCount {
    std::once_flag once;
    int32_t count = 0;

    int32_t Get(TSkarvel* effect) {
        std::call_once(once, [&] {
            const int32_t c = VeSTGetNumInputs(effect->adapter);
            count = c < kSampleCount ? c : kSampleCount;
        });
        return count;
    }
};

// The sample variable as the host's sample type: a double beyond float range
// becomes an infinity, as the nearest float would, without an undefined cast.
template <typename Sample> Sample ToSample(double value);
template <> inline double ToSample<double>(double value) { return value; }
template <> inline float ToSample<float>(double value) {
    if (std::fabs(value) <= FLT_MAX || std::isnan(value)) return static_cast<float>(value);
    return value > 0.0 ? HUGE_VALF : -HUGE_VALF;
}

template <typename Sample>
bool BuffersPresent(Sample** inputs, Sample** outputs, int32_t channels) {
    if (!inputs || !outputs) return false;
    for (int32_t i = 0; i < channels; ++i)
        if (!inputs[i] || !outputs[i]) return false;
    return true;
}

template <typename Sample>
void Process(CVeST* adapter, Sample** inputs, Sample** outputs, int32_t frames,
             ChannelCount& channelCount) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect) return;
    // What the host calls from inside this call (a parameter write from its
    // time-info answer, say) sees the effect's audio-thread mark.
    const TSkarvel::AudioThreadScope mark(*effect);
    const int32_t channels = channelCount.Get(effect);
    effect->OnBlock();
    if (frames <= 0 || channels <= 0 || !BuffersPresent(inputs, outputs, channels)) return;

    double* samples = effect->samples;
    if (channels == 2) {
        const Sample* in0 = inputs[0];
        const Sample* in1 = inputs[1];
        Sample* out0 = outputs[0];
        Sample* out1 = outputs[1];
        for (int32_t j = 0; j < frames; ++j) {
            samples[0] = static_cast<double>(in0[j]);
            samples[1] = static_cast<double>(in1[j]);
            effect->OnSample();
            out0[j] = ToSample<Sample>(samples[0]);
            out1[j] = ToSample<Sample>(samples[1]);
        }
        return;
    }
    for (int32_t j = 0; j < frames; ++j) {
        for (int32_t i = channels - 1; i >= 0; --i) samples[i] = static_cast<double>(inputs[i][j]);
        effect->OnSample();
        for (int32_t i = channels - 1; i >= 0; --i) outputs[i][j] = ToSample<Sample>(samples[i]);
    }
}

ChannelCount floatChannels;
ChannelCount doubleChannels;

} // namespace

void CallbackProcessReplacing(CVeST* adapter, float** inputs, float** outputs, int32_t frames) {
    Process(adapter, inputs, outputs, frames, floatChannels);
}

void CallbackProcessDoubleReplacing(CVeST* adapter, double** inputs, double** outputs,
                                    int32_t frames) {
    Process(adapter, inputs, outputs, frames, doubleChannels);
}

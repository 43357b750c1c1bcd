// The two process entries: run the block hook once, then for every frame copy
// the inputs into the sample variables, run the sample hook and copy the
// sample variables out. Inputs of a frame are all read before its outputs are
// written, so hosts may process in place. Nothing here allocates or locks.
#include "binding/callbacks.h"

#include "platform/simd_target.h"
#include "runtime/skarvel.h"
#include "vst/vest_api.h"

#include <cfloat>
#include <cmath>
#include <mutex>

#if TMX_HAVE_SSE2
#include <emmintrin.h>
#endif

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

// The sample variable as the host's sample type: the float nearest to it
// (IEEE round to nearest even; a value at least half an ulp beyond the
// largest float becomes an infinity), without an undefined cast. SSE2's
// conversion does exactly that, without a branch.
template <typename Sample> Sample ToSample(double value);
template <> inline double ToSample<double>(double value) {
    return value;
}
template <> inline float ToSample<float>(double value) {
#if TMX_HAVE_SSE2
    return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(value)));
#else
    // The largest float plus half an ulp: from there on the nearest is an infinity.
    constexpr double kOverflow = static_cast<double>(FLT_MAX) + 0x1p103;
    if (std::fabs(value) < kOverflow || std::isnan(value)) {
        if (std::fabs(value) > FLT_MAX) return value > 0.0 ? FLT_MAX : -FLT_MAX;
        return static_cast<float>(value);
    }
    return value > 0.0 ? HUGE_VALF : -HUGE_VALF;
#endif
}

// to[0] = first, to[1] = second, widened exactly, as one 16-byte store: the
// effect may read the pair back with one 16-byte load, which the processor
// then takes from the store buffer (two 8-byte stores it could not).
inline void CopyIn(double* to, double first, double second) {
#if TMX_HAVE_SSE2
    _mm_storeu_pd(to, _mm_unpacklo_pd(_mm_set_sd(first), _mm_set_sd(second)));
#else
    to[0] = first;
    to[1] = second;
#endif
}
inline void CopyIn(double* to, float first, float second) {
#if TMX_HAVE_SSE2
    _mm_storeu_pd(to, _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second))));
#else
    to[0] = static_cast<double>(first);
    to[1] = static_cast<double>(second);
#endif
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
            CopyIn(samples, in0[j], in1[j]);
            effect->OnSample();
            out0[j] = ToSample<Sample>(samples[0]);
            out1[j] = ToSample<Sample>(samples[1]);
        }
        return;
    }
    if (channels == 6) { // 5.1: the same, unrolled, pointers read once per call
        const Sample* in0 = inputs[0];
        const Sample* in1 = inputs[1];
        const Sample* in2 = inputs[2];
        const Sample* in3 = inputs[3];
        const Sample* in4 = inputs[4];
        const Sample* in5 = inputs[5];
        Sample* out0 = outputs[0];
        Sample* out1 = outputs[1];
        Sample* out2 = outputs[2];
        Sample* out3 = outputs[3];
        Sample* out4 = outputs[4];
        Sample* out5 = outputs[5];
        for (int32_t j = 0; j < frames; ++j) {
            CopyIn(samples + 4, in4[j], in5[j]);
            CopyIn(samples + 2, in2[j], in3[j]);
            CopyIn(samples, in0[j], in1[j]);
            effect->OnSample();
            out5[j] = ToSample<Sample>(samples[5]);
            out4[j] = ToSample<Sample>(samples[4]);
            out3[j] = ToSample<Sample>(samples[3]);
            out2[j] = ToSample<Sample>(samples[2]);
            out1[j] = ToSample<Sample>(samples[1]);
            out0[j] = ToSample<Sample>(samples[0]);
        }
        return;
    }
    for (int32_t j = 0; j < frames; ++j) {
        for (int32_t i = channels - 1; i >= 0; --i)
            samples[i] = static_cast<double>(inputs[i][j]);
        effect->OnSample();
        for (int32_t i = channels - 1; i >= 0; --i)
            outputs[i][j] = ToSample<Sample>(samples[i]);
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

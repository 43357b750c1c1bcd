#include "effects/stereo/tmx2_effect.h"

#include "runtime/script_value.h"

#include <cmath>

namespace tmx2 {

namespace {

const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"},  {10014, "%.1f"},
    {10015, "Arial"},        {10035, "Arial"},       {10036, "Arial"},
};

const char* const kImageNames[] = {"tmx2_gfx\\bg.png", "tmx2_gfx\\sliderknob.png",
                                   "tmx2_gfx\\lr.png", "tmx2_gfx\\ms.png"};

static_assert(tmx::CoreControlsMarkedOnce(kSliderTable));
constexpr auto kShownSliders = kEditorLayout.ShownSliders();

const tmx::CompressorTables kTables =
    tmx::MakeTables(kSliderTable, kShownSliders, kStringTable, kImageNames);

} // namespace

Settings::Settings() {
    for (double& inverse : detector.inverseThreshold)
        inverse = 1.0;
}

TSkarvelEffect::TSkarvelEffect() : CompressorEffect(kTables) {
    effectName = "Stereo Blended Bus Compactor";
    productString = "TMX-2 Stereo Blended Bus Compactor";
    programName = "TMX-2 Stereo Blended Bus Compactor";
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '2';
    editorWidth = kEditorLayout.width;
    editorHeight = kEditorLayout.height;
}

void Policy::DeriveOwnValues(const tmx::SliderReader& slider, Derived& d) {
    d.threshold = slider.OrDefault(kThreshold);
    d.kneeStart = d.threshold - d.knee; // the threshold lives in the table
    d.outputGain = std::pow(10.0, slider.InRange(kOutput) / 20.0);
    d.channelProcessing = slider.OrDefault(kChannelProcessing);
    d.channelLink = slider.OrDefault(kChannelLink) / 100.0;
    d.channelLinkComplement = 1.0 - d.channelLink;
}

void Policy::BuildSettings(const Derived& d, Settings& next) {
    tmx::BuildSharedSettings(d, next.detector);
    next.outputGain = d.outputGain;
    next.channelProcessing = d.channelProcessing;
    next.channelLink = d.channelLink;
    next.channelLinkComplement = d.channelLinkComplement;
}

void Policy::BeginBlock(BlockState& own, const Settings& active, uint32_t taken) {
    if (taken & tmx::StateRequests::kClear) own.mid = own.side = 0.0;
    // "Stereo" inside the dead band around 0, "M/S" otherwise.
    own.midSide = ScriptTrue(active.channelProcessing);
    own.linked = !(active.channelLink > -0.00001 && active.channelLink < 0.00001);
#if TMX_HAVE_SSE2
    own.scaledTiny = tmx::SubnormalsAsIeee();
#endif
}

void TSkarvelEffect::DetectSample() {
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    ApplyChannelLink(bank.detectorInput[0], bank.detectorInput[1], active.channelLink,
                     active.channelLinkComplement);
    tmx::DetectSample(hand.bank, pass);
}

#if TMX_HAVE_SSE2
// Both channels in one vector: the same operations, lane by lane, as the
// scalar frame below.
void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
    using L = tmx::Lanes<tmx::Sse2Isa>;
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    double& mid = own.mid;
    double& side = own.side;
    const __m128d leftRight = _mm_loadu_pd(samples); // stored as one pair
    __m128d x[1] = {leftRight};
    if (own.midSide) {
        const double left = _mm_cvtsd_f64(leftRight);
        const double right = _mm_cvtsd_f64(_mm_unpackhi_pd(leftRight, leftRight));
        mid = (left + right) * 0.5;
        side = left - right; // the difference, not halved: detected 6 dB hot
        x[0] = _mm_setr_pd(mid, side);
    }
    const __m128d unlinked = x[0];
    if (own.linked) { // ApplyChannelLink on both lanes
        const __m128d larger = _mm_max_sd(_mm_unpackhi_pd(x[0], x[0]), x[0]);
        x[0] = L::Add(L::Mul(L::Set1(active.channelLink), _mm_unpacklo_pd(larger, larger)),
                      L::Mul(L::Set1(active.channelLinkComplement), x[0]));
    }
    __m128d divisor[1];
    tmx::DetectLanes<tmx::Sse2Isa, kChannels>(bank, pass.lanes, x, divisor);
    // The host's samples are divided, not the linked detector inputs.
    const __m128d outputGain = L::Set1(active.outputGain);
    if (!own.midSide) {
        _mm_storeu_pd(samples, tmx::DivideScale<tmx::Sse2Isa>(unlinked, divisor[0], outputGain, 3,
                                                              own.scaledTiny));
        return;
    }
    __m128d out = L::Div(unlinked, divisor[0]);
    mid = _mm_cvtsd_f64(out);
    side = _mm_cvtsd_f64(_mm_unpackhi_pd(out, out)) * 0.5;
    out = _mm_setr_pd(mid + side, mid - side);
    _mm_storeu_pd(samples, L::Mul(out, outputGain));
}
#else
void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    double left = samples[0], right = samples[1];
    double& mid = own.mid;
    double& side = own.side;
    if (!own.midSide) {
        bank.detectorInput[0] = left;
        bank.detectorInput[1] = right;
        DetectSample();
        // The host's samples are divided, not the linked detector inputs.
        left = left / bank.gainDivisor[0];
        right = right / bank.gainDivisor[1];
    } else {
        mid = (left + right) * 0.5;
        side = left - right; // the difference, not halved: detected 6 dB hot
        bank.detectorInput[0] = mid;
        bank.detectorInput[1] = side;
        DetectSample();
        mid = mid / bank.gainDivisor[0];
        side = side / bank.gainDivisor[1] * 0.5;
        left = mid + side;
        right = mid - side;
    }
    samples[0] = left * active.outputGain;
    samples[1] = right * active.outputGain;
}

#endif

} // namespace tmx2

#include "effects/stereo/tmx2_effect.h"

#include "effects/stereo/tmx2_layout.h"
#include "runtime/script_value.h"

#include <cmath>

namespace tmx2 {

const tmx::SliderRow kSliderTable[10] = {
    // number, name, default, minimum, maximum, step, choices
    {kThreshold, "Threshold", 0, -40, 0, 1, nullptr, nullptr},
    {kAttack, "Attack", 1, 0, 100, 1, nullptr, nullptr},
    {kRelease, "Release", 500, 20, 5000, 1, nullptr, nullptr},
    {kRatio, "Ratio", 4, 1, 20, 1, nullptr, nullptr},
    {kKnee, "Knee", 0, 0, 20, 1, nullptr, nullptr},
    {kRmsPeakRatio, "RMS/Peak Ratio", 0.5, 0, 1, 0.1, nullptr, nullptr},
    {kRmsTime, "RMS Time", 0, -1, 1, 0.1, nullptr, nullptr},
    {kChannelProcessing, "Channel Processing", 0, 0, 1, 1, "Stereo", "M/S"},
    {kChannelLink, "Channel Link", 0, 0, 100, 10, nullptr, nullptr},
    {kOutput, "Output", 0, -20, 20, 1, nullptr, nullptr},
};

namespace {

// clang-format off
const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"}, {10014, "%.1f"},
    {10015, "Arial"},        {10016, "dB"},          {10018, "ms"},   {10020, "ms"},
    {10022, ":1"},           {10024, "dB"},          {10026, ""},     {10028, ""},
    {10031, "%"},            {10033, "dB"},          {10035, "Arial"}, {10036, "Arial"},
};
// clang-format on

const char* const kImageNames[] = {"tmx2_gfx\\bg.png", "tmx2_gfx\\sliderknob.png",
                                   "tmx2_gfx\\lr.png", "tmx2_gfx\\ms.png"};

constexpr int kCopiedSliders[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

const tmx::CompressorTables kTables =
    tmx::MakeTables(kSliderTable, {kAttack, kRelease, kRatio, kKnee, kRmsPeakRatio, kRmsTime},
                    kCopiedSliders, kStringTable, kImageNames);

} // namespace

Settings::Settings() {
    for (double& inverse : detector.inverseThreshold) inverse = 1.0;
}

TSkarvelEffect::TSkarvelEffect() : EffectBase(kTables) {
    effectName = "Stereo Blended Bus Compactor";
    productString = "TMX-2 Stereo Blended Bus Compactor";
    programName = "TMX-2 Stereo Blended Bus Compactor";
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '2';
    editorWidth = kEditorLayout.width;
    editorHeight = kEditorLayout.height;
}

void TSkarvelEffect::LayOutMeters() {
    tmx::LayOutMeters(meterLayout, kEditorLayout.meters);
}

void TSkarvelEffect::DeriveOwnValues(Settings& next) {
    Derived& d = derived;
    d.threshold = SliderOrDefault(kThreshold);
    d.kneeStart = d.threshold - d.knee; // the threshold lives in the table
    d.outputGain = std::pow(10.0, SliderInRange(kOutput) / 20.0);
    d.channelProcessing = SliderOrDefault(kChannelProcessing);
    d.channelLink = SliderOrDefault(kChannelLink) / 100.0;
    d.channelLinkComplement = 1.0 - d.channelLink;

    next.outputGain = d.outputGain;
    next.channelProcessing = d.channelProcessing;
    next.channelLink = d.channelLink;
    next.channelLinkComplement = d.channelLinkComplement;
}

void TSkarvelEffect::BeginOwnBlock(uint32_t taken) {
    if (taken & tmx::StateRequests::kClear) mid = side = 0.0;
    // "Stereo" inside the dead band around 0, "M/S" otherwise.
    midSide = ScriptTrue(hand.Active().channelProcessing);
}

void TSkarvelEffect::DetectSample() {
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    ApplyChannelLink(bank.detectorInput[0], bank.detectorInput[1], active.channelLink,
                     active.channelLinkComplement);
    tmx::DetectSample(hand.bank, pass);
}

void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    double left, right;
    tmx::LoadEach(samples, left, right);
    if (!midSide) {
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

} // namespace tmx2

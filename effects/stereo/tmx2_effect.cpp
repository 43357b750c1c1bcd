#include "effects/stereo/tmx2_effect.h"

#include "runtime/script_value.h"

#include <cmath>
#include <cstring>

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

constexpr size_t kSliderRows = sizeof kSliderTable / sizeof kSliderTable[0];

const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"}, {10014, "%.1f"},
    {10015, "Arial"},        {10016, "dB"},          {10018, "ms"},   {10020, "ms"},
    {10022, ":1"},           {10024, "dB"},          {10026, ""},     {10028, ""},
    {10031, "%"},            {10033, "dB"},          {10035, "Arial"}, {10036, "Arial"},
};

const char* const kImageNames[] = {"tmx2_gfx\\bg.png", "tmx2_gfx\\sliderknob.png",
                                   "tmx2_gfx\\lr.png", "tmx2_gfx\\ms.png"};

double SliderOrDefault(const TSkarvel& effect, int number) {
    const tmx::SliderRow* row = tmx::FindSliderRow(kSliderTable, kSliderRows, number);
    return tmx::FiniteOr(effect.sliders[number], row ? row->defaultValue : 0.0);
}

} // namespace

Settings::Settings() {
    for (double& inverse : detector.inverseThreshold) inverse = 1.0;
}

TSkarvelEffect::TSkarvelEffect() : hand(Settings()) {
    effectName = "Stereo Blended Bus Compactor";
    productString = "TMX-2 Stereo Blended Bus Compactor";
    programName = "TMX-2 Stereo Blended Bus Compactor";
    vendorString = "Quarry Lights";
    vendorVersion = 1002;
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '2';
    numChannels = kChannels;
    editorWidth = 500;
    editorHeight = 400;
    tmx::AddSliders(*this, kSliderTable, kSliderRows);
    pass = tmx::DetectorPass<kChannels>(hand.Active().detector, hand.Active().table.View());
}

void TSkarvelEffect::OnOpen() {
    std::lock_guard<std::mutex> lock(hand.writers);
    TSkarvel::OnOpen(); // frees script memory (the table with it), empties strings
    env.Clear();
    derived = Derived{};
    memoryTableKey = tmx::GainTableKey();
    rmsDecimation = 0.0;
    gateOpenInterval = 0.0;
    meterLayout = MeterLayout();
    for (SharedDouble& copy : sliderCopy) copy = 0.0;
    serializeIndex = 0.0;
    editor = decltype(editor)();
    hand.RequestClear(); // detector, block state, mid and side: next block boundary
    for (int i = 0; i < 4; ++i) SetImageName(i, kImageNames[i]);
    tmx::RegisterStrings(*this, kStringTable, sizeof kStringTable / sizeof kStringTable[0]);
}

void TSkarvelEffect::OnInit() {
    std::lock_guard<std::mutex> lock(hand.writers);
    tmx::InitEnvironment(*this, env);
    rmsDecimation = tmx::kRmsDecimation;
    gateOpenInterval = env.sampleRate * 0.25;
    hand.RequestStart(rmsDecimation, gateOpenInterval);
    meterLayout.meterLeft = 410.0;
    meterLayout.meterTop = 6.0;
    const double columnX[2 * kChannels] = {420, 420, 440, 440};
    for (int bar = 0; bar < 2 * kChannels; ++bar) {
        meterLayout.meterExponent[bar] = 1.0;
        meterLayout.meterColumnX[bar] = columnX[bar];
    }
    meterLayout.readoutCentreX[0] = 416.0;
    meterLayout.readoutCentreX[1] = 444.0;
}

void TSkarvelEffect::OnSlider() {
    std::lock_guard<std::mutex> lock(hand.writers);
    tmx::RestoreHostValues(env);
    for (int number = 1; number <= 10; ++number) sliderCopy[number] = sliders[number].Get();
    UpdateParametersLocked();
}

void TSkarvelEffect::UpdateParameters() {
    std::lock_guard<std::mutex> lock(hand.writers);
    UpdateParametersLocked();
}

void TSkarvelEffect::UpdateParametersLocked() {
    Derived& d = derived;
    d.threshold = SliderOrDefault(*this, kThreshold);
    tmx::CompressorControls raw;
    raw.attackMs = sliders[kAttack];
    raw.releaseMs = sliders[kRelease];
    raw.ratio = sliders[kRatio];
    raw.knee = sliders[kKnee];
    raw.rmsPeakRatio = sliders[kRmsPeakRatio];
    raw.rmsTime = sliders[kRmsTime];
    const tmx::CompressorControls controls = tmx::SafeControls(raw, tmx::CompressorControls());
    d.attackMs = controls.attackMs;
    d.releaseMs = controls.releaseMs;
    d.ratio = controls.ratio;
    d.knee = controls.knee;

    const tmx::CompressorShape shape =
        tmx::DeriveCompressor(controls, env.sampleRate, rmsDecimation);
    d.coefficients = shape.coefficients;
    d.rmsTimeShape = shape.rmsTimeShape;
    d.rmsWindowMs = shape.rmsWindowMs;
    d.slope = shape.slope;
    d.kneeStart = d.threshold - d.knee; // the threshold lives in the table

    Settings& next = hand.Back();
    d.tableBase = kTableBase;
    d.tableScale = kTableScale;
    d.tableSize = kTableSize;
    // The table goes into the set being published and into script memory
    // (cells 1000 ...), where it lives for every other reader; it is computed
    // only when ratio or knee (or TMX-2's threshold) changed.
    next.table.scale = kTableScale;
    tmx::GainTableKey key;
    key.valid = true;
    key.slope = d.slope;
    key.knee = d.knee;
    key.kneeStart = d.kneeStart;
    tmx::PrepareGainTable(next.table, &Cell(kTableBase), memoryTableKey, key);

    d.peakWeight = shape.peakWeight;
    d.rmsWeight = shape.rmsWeight;
    d.outputGain =
        std::pow(10.0, tmx::SliderInRange(*this, kSliderTable, kSliderRows, kOutput) / 20.0);
    d.channelProcessing = SliderOrDefault(*this, kChannelProcessing);
    d.channelLink = SliderOrDefault(*this, kChannelLink) / 100.0;
    d.channelLinkComplement = 1.0 - d.channelLink;

    next.detector.coefficients = d.coefficients;
    next.detector.rmsWeight = d.rmsWeight;
    next.detector.peakWeight = d.peakWeight;
    next.outputGain = d.outputGain;
    next.channelProcessing = d.channelProcessing;
    next.channelLink = d.channelLink;
    next.channelLinkComplement = d.channelLinkComplement;
    hand.Publish();
}

void TSkarvelEffect::OnBlock() {
    if (hand.BeginBlock() & tmx::StateRequests::kClear) mid = side = 0.0;
    pass = tmx::DetectorPass<kChannels>(hand.Active().detector, hand.Active().table.View());
    // "Stereo" inside the dead band around 0, "M/S" otherwise.
    midSide = ScriptTrue(hand.Active().channelProcessing);
    tmx::RunBlockHook(*this, env, hand.block);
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

void TSkarvelEffect::OnSerialize() { tmx::RunSerializeHook(*this, serializeIndex); }

} // namespace tmx2

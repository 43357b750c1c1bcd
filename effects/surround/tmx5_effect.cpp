#include "effects/surround/tmx5_effect.h"

#include "runtime/script_value.h"

#include <cmath>
#include <cstring>

namespace tmx5 {

const tmx::SliderRow kSliderTable[15] = {
    // number, name, default, minimum, maximum, step, choices
    {kThresholdLR, "Threshold L/R", 0, -40, 0, 1, nullptr, nullptr},
    {kThresholdC, "Threshold C", 0, -40, 0, 1, nullptr, nullptr},
    {kThresholdLFE, "Threshold LFE", 0, -40, 0, 1, nullptr, nullptr},
    {kThresholdLsRs, "Threshold Ls/Rs", 0, -40, 0, 1, nullptr, nullptr},
    {kAttack, "Attack", 1, 0, 100, 1, nullptr, nullptr},
    {kRelease, "Release", 500, 20, 5000, 1, nullptr, nullptr},
    {kRatio, "Ratio", 4, 1, 20, 1, nullptr, nullptr},
    {kKnee, "Knee", 0, 0, 20, 1, nullptr, nullptr},
    {kRmsPeakRatio, "RMS/Peak Ratio", 0.5, 0, 1, 0.1, nullptr, nullptr},
    {kRmsTime, "RMS Time", 0, -1, 1, 0.1, nullptr, nullptr},
    {kChannelMode, "Channel Mode", 0, 0, 1, 1, "SMPTE ITU", "FILM"},
    {kOutputLR, "Output L/R", 0, -20, 20, 1, nullptr, nullptr},
    {kOutputC, "Output C", 0, -20, 20, 1, nullptr, nullptr},
    {kOutputLFE, "Output LFE", 0, -20, 20, 1, nullptr, nullptr},
    {kOutputLsRs, "Output Ls/Rs", 0, -20, 20, 1, nullptr, nullptr},
};

namespace {

constexpr size_t kSliderRows = sizeof kSliderTable / sizeof kSliderTable[0];

const tmx::StringRow kStringTable[] = {
    {10000, "Build 170206"}, {10001, "Courier New"}, {10002, "%.2f"}, {10014, "%.1f"},
    {10015, "Arial"},        {10016, "dB"},          {10018, "dB"},   {10020, "dB"},
    {10022, "dB"},           {10024, "ms"},          {10026, "ms"},   {10028, ":1"},
    {10030, "dB"},           {10032, ""},            {10034, ""},     {10037, "dB"},
    {10039, "dB"},           {10041, "dB"},          {10043, "dB"},   {10045, "Arial"},
    {10046, "Arial"},
};

const char* const kImageNames[] = {"tmx5_gfx\\bg.png", "tmx5_gfx\\sliderknob.png",
                                   "tmx5_gfx\\sur1.png", "tmx5_gfx\\sur2.png"};

// Sliders 1-4, 6-12 and 14-17: the ones the editor shows.
constexpr int kCopiedSliders[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};

// The slider's value, or its default when the value is not finite.
double SliderOrDefault(const TSkarvel& effect, int number) {
    const tmx::SliderRow* row = tmx::FindSliderRow(kSliderTable, kSliderRows, number);
    return tmx::FiniteOr(effect.sliders[number], row ? row->defaultValue : 0.0);
}

} // namespace

Settings::Settings() {
    for (int i = 0; i < kChannels; ++i) {
        detector.inverseThreshold[i] = 1.0;
        outputGain[i] = 1.0;
    }
}

TSkarvelEffect::TSkarvelEffect() : hand(Settings()) {
    effectName = "5.1 Blended Bus Compactor";
    productString = "TMX-5 5.1 Blended Bus Compactor";
    programName = "TMX-5 5.1 Blended Bus Compactor";
    vendorString = "Quarry Lights";
    vendorVersion = 1002;
    uniqueId = ('T' << 24) | ('M' << 16) | ('X' << 8) | '5';
    numChannels = kChannels;
    editorWidth = 590;
    editorHeight = 450;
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
    hand.RequestClear(); // detector and block state, at the next block boundary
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
    meterLayout.meterTop = 5.0;
    for (int bar = 0; bar < 2 * kChannels; ++bar) {
        meterLayout.meterExponent[bar] = 1.0;
        meterLayout.meterColumnX[bar] = 420.0 + 20.0 * (bar / 2);
    }
    for (int column = 0; column < kChannels; ++column)
        meterLayout.readoutCentreX[column] = 420.0 + 20.0 * column;
}

void TSkarvelEffect::OnSlider() {
    std::lock_guard<std::mutex> lock(hand.writers);
    tmx::RestoreHostValues(env);
    for (int number : kCopiedSliders) sliderCopy[number] = sliders[number].Get();
    UpdateParametersLocked();
}

void TSkarvelEffect::UpdateParameters() {
    std::lock_guard<std::mutex> lock(hand.writers);
    UpdateParametersLocked();
}

void TSkarvelEffect::UpdateParametersLocked() {
    Derived& d = derived;
    for (int g = 0; g < kGroups; ++g)
        d.inverseThreshold[g] = std::pow(10.0, -SliderOrDefault(*this, kThresholdSlider[g]) / 20.0);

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
    d.kneeStart = 0.0 - d.knee;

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
    for (int g = 0; g < kGroups; ++g)
        d.outputGain[g] = std::pow(
            10.0, tmx::SliderInRange(*this, kSliderTable, kSliderRows, kOutputSlider[g]) / 20.0);
    d.channelMode = SliderOrDefault(*this, kChannelMode);

    next.detector.coefficients = d.coefficients;
    next.detector.rmsWeight = d.rmsWeight;
    next.detector.peakWeight = d.peakWeight;
    for (int c = 0; c < kChannels; ++c) {
        next.detector.inverseThreshold[c] = d.inverseThreshold[kChannelGroup[c]];
        next.outputGain[c] = d.outputGain[kChannelGroup[c]];
    }
    next.channelMode = d.channelMode;
    hand.Publish();
}

void TSkarvelEffect::OnBlock() {
    hand.BeginBlock();
    pass = tmx::DetectorPass<kChannels>(hand.Active().detector, hand.Active().table.View());
    // "SMPTE ITU" inside the dead band around 0, "FILM" otherwise.
    filmOrder = ScriptTrue(hand.Active().channelMode);
    tmx::RunBlockHook(*this, env, hand.block);
}

void TSkarvelEffect::DetectSample() { tmx::DetectSample(hand.bank, pass); }

// One frame in one channel order (a constant table, so the positions fold
// into the code).
template <const int (&position)[kChannels]> inline void TSkarvelEffect::RouteAndCompress() {
    const Settings& active = hand.Active();
    tmx::DetectorBank<kChannels>& bank = hand.bank;
    for (int c = 0; c < kChannels; ++c) bank.detectorInput[c] = samples[position[c]];
    tmx::DetectSample(bank, pass);
    for (int c = 0; c < kChannels; ++c) {
        double& sample = samples[position[c]];
        sample = sample / bank.gainDivisor[c] * active.outputGain[c];
    }
}

void TSkarvelEffect::OnSample() {
    tmx::RestoreHostValues(env);
    if (filmOrder)
        RouteAndCompress<kFilmPosition>();
    else
        RouteAndCompress<kSmpteItuPosition>();
}

void TSkarvelEffect::OnSerialize() { tmx::RunSerializeHook(*this, serializeIndex); }

} // namespace tmx5

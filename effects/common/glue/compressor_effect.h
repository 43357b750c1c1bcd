// The effect class both compressors are built on: the members they share and
// the hooks whose bodies are the same for both (OnOpen, OnInit, OnSlider,
// UpdateParameters, OnBlock's hand-over step, OnSerialize, and LoadChunk's
// check of the chunk, chunk_check.h), the effect's constant tables, and the
// body of OnSample. Each effect derives from CompressorEffect<itself, its
// policy>. The policy is a small type of static members through which this
// class reaches what differs between the effects; the class checks each one
// (CheckPolicy below), so that an effect missing one does not compile:
//   kChannels, kTableSize, kSliderSlots    sizes (from the effect's tables)
//   kSliders, kLayout, kImageNames         the slider table, the editor layout
//                                          table, the editor's image files
//   Settings, BlockState                   the set the audio thread receives
//                                          (a CompressorSettings), the
//                                          effect's own block state
//   BuildOwnSettings(SliderReader, const CompressorValues&, Settings&)
//                                          after the shared part, every
//                                          member it leaves: thresholds,
//                                          gains, routing and the table key
//   BeginBlock(BlockState&, const Settings&, uint32_t requestsTaken)
//                                          OnBlock, after the pick-up
//   Frame(DetectorBank&, const BlockState&, double* samples)
//                                          one frame of the sample variables
//
// The parameter path has one record per stage: the sliders (script
// variables), the values the compressor core derives from them
// (CompressorValues, made and dropped inside BuildSettings), and the settings
// set the audio thread picks up at a block boundary (through `handOver`).
//
// Threads: see docs/threads.md. OnSlider and UpdateParameters run on any
// thread, the audio thread included, and cost the same wherever they run: they
// store, count the change and publish a small set (compressor_handover.h),
// never waiting and never building a table. OnBlock and OnSample run on the
// audio thread and read only the set taken at the block boundary, the gain
// table and the detector state they own.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector_frame.h"
#include "effects/common/editor/editor_steps.h"
#include "effects/common/editor/script_widgets.h"
#include "effects/common/glue/chunk_check.h"
#include "effects/common/glue/compressor_handover.h"
#include "effects/common/glue/compressor_settings.h"
#include "effects/common/glue/editor_strings.h"
#include "effects/common/glue/effect_hooks.h"
#include "effects/common/glue/effect_tables.h"
#include "runtime/builtins.h"
#include "runtime/script_value.h"
#include "runtime/shared_value.h"
#include "runtime/skarvel.h"
#include "vst/host_services.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace tmx {

// Derived values both compressors have: the controls held safe and what the
// compressor core makes of them.
struct CompressorValues {
    CompressorControls controls; // SafeControls of the sliders
    CompressorShape shape;       // DeriveCompressor of `controls`
};

// The gain table key of the shared values, for a knee that starts at
// kneeStart dB.
inline GainTableKey TableKey(const CompressorValues& shared, double kneeStart) {
    return GainTableKey{shared.shape.slope, shared.controls.knee, kneeStart};
}

// The detector part of a settings set both compressors have, from the shared
// derived values.
template <int Channels>
void BuildSharedSettings(const CompressorValues& d, DetectorSettings<Channels>& detector) {
    detector.coefficients = d.shape.coefficients;
    detector.rmsWeight = d.shape.rmsWeight;
    detector.peakWeight = d.shape.peakWeight;
}

// Meter layout, set by OnInit from the effect's layout table. Kept only
// because the runtime exposes it as script variables: the editor draws from
// the table. Bars in the order total 1, RMS 1, total 2, RMS 2, ...
template <int Channels> struct MeterLayout {
    SharedDouble meterLeft, meterTop;
    SharedDouble meterExponent[2 * Channels];
    SharedDouble meterColumnX[2 * Channels];
    SharedDouble readoutCentreX[Channels];
};

// The meter positions of an editor layout table: both bars of a column at the
// column's x.
template <int Channels>
void LayOutMeters(MeterLayout<Channels>& layout, const MeterColumns<Channels>& columns) {
    layout.meterLeft = columns.meterLeft;
    layout.meterTop = columns.meterTop;
    for (int bar = 0; bar < 2 * Channels; ++bar) {
        layout.meterExponent[bar] = kMeterExponent;
        layout.meterColumnX[bar] = columns.columnX[bar / 2];
    }
    for (int column = 0; column < Channels; ++column)
        layout.readoutCentreX[column] = columns.readoutCentreX[column];
}

// What CompressorEffect requires of an effect's policy (see the list above),
// as the compiler's answer rather than an error deep inside the class.
template <class Policy> constexpr bool CheckPolicy() {
    constexpr int N = Policy::kChannels;
    using Settings = typename Policy::Settings;
    using BlockState = typename Policy::BlockState;
    static_assert(N > 0 && Policy::kTableSize >= 2, "channels, and a table of two entries or more");
    static_assert(std::is_base_of_v<CompressorSettings<N>, Settings>,
                  "Settings holds the detector's settings and the table key");
    static_assert(std::is_default_constructible_v<Settings> && std::is_copy_assignable_v<Settings>,
                  "Settings starts as a pass-through set and is copied whole");
    static_assert(std::is_same_v<decltype(&Policy::BuildOwnSettings),
                                 void (*)(const SliderReader&, const CompressorValues&, Settings&)>,
                  "BuildOwnSettings(slider reader, shared values, settings)");
    static_assert(std::is_same_v<decltype(&Policy::BeginBlock),
                                 void (*)(BlockState&, const Settings&, uint32_t)>,
                  "BeginBlock(block state, active settings, requests taken)");
    static_assert(std::is_same_v<decltype(&Policy::Frame),
                                 void (*)(DetectorBank<N>&, const BlockState&, double* samples)>,
                  "Frame(detector bank, block state, sample variables)");
    static_assert(std::remove_reference_t<decltype(Policy::kLayout)>::kColumns == N,
                  "one meter column per channel");
    static_assert(Policy::kSliderSlots == SliderSlots(Policy::kSliders),
                  "a sliderCopy slot for every slider number");
    static_assert(CheckCoreControlRows<Policy::kSliders>(),
                  "every member of CompressorControls fed by one slider row, with its default");
    static_assert(std::size(Policy::kImageNames) == 4,
                  "the background, the knob and the mode label of either mode");
    return true;
}

template <class Effect, class Policy>
class CompressorEffect : public TSkarvel,
                         public CSkarvelBuiltins<Effect>,
                         public CScriptWidgets<Effect> {
    static_assert(CheckPolicy<Policy>());

    // The effect's constant tables, from its policy: the sliders its editor
    // shows are those OnSlider copies; the strings are the editors'.
    static constexpr auto kShownSliders = Policy::kLayout.ShownSliders();
    static constexpr EditorStringTable kStrings = EditorStrings(Policy::kLayout);
    static_assert(kStrings.RisingIds(), "strings are registered in rising id order");
    static constexpr CompressorTables kTables =
        MakeTables(Policy::kSliders, kShownSliders, kStrings.rows, Policy::kImageNames);

    static constexpr const CompressorTables& tables = kTables;
    const ChunkBounds chunkBounds; // what a chunk this effect saved can hold

  public:
    static constexpr int Channels = Policy::kChannels;
    using Settings = typename Policy::Settings;

    CompressorEffect()
        : chunkBounds(MakeChunkBounds(tables.sliders, tables.sliderCount, Policy::kLayout.faders,
                                      Policy::kLayout.kFaders)),
          handOver(Settings()) {
        vendorString = "Quarry Lights";
        vendorVersion = 1002;
        numChannels = Channels;
        AddSliders(*this, tables.sliders, tables.sliderCount);
        detectorPass = DetectorPass<Channels>(handOver.Active().detector, gainTable.View());
    }

    void OnOpen() override {
        TSkarvel::OnOpen(); // frees script memory, empties strings
        env.Clear();
        rmsDecimation = 0.0;
        gateOpenInterval = 0.0;
        meterLayout = MeterLayout<Channels>();
        for (SharedDouble& copy : sliderCopy)
            copy = 0.0;
        serializeIndex = 0.0;
        editor = decltype(editor)();
        initialised = false;
        handOver.RequestClear(); // detector, block state, own scratch: next block boundary
        for (int i = 0; i < tables.imageCount; ++i)
            SetImageName(i, tables.imageNames[i]);
        RegisterStrings(*this, tables.strings, tables.stringCount);
    }

    void OnInit() override {
        InitEnvironment(*this, env);
        initialised = true;
        rmsDecimation = kRmsDecimation;
        gateOpenInterval = env.sampleRate * 0.25;
        handOver.RequestStart(rmsDecimation, gateOpenInterval);
        LayOutMeters(meterLayout, Policy::kLayout.meters);
    }

    // A restore starts the environment and the detector only when no resume
    // has done so since the effect was opened: restoring a state while audio
    // runs applies its settings as parameter writes do and leaves the running
    // detector alone.
    void EnsureInit() override {
        if (initCount == 0 && !initialised) OnInit();
        ++initCount;
    }

    // The same on every thread and whatever the host says of it: the copies
    // for the editor, then the settings counted and published.
    void OnSlider() override {
        RestoreHostValues(env);
        for (size_t i = 0; i < tables.copiedCount; ++i)
            CopySlider(tables.copiedSliders[i]);
        UpdateParameters();
    }

    void OnBlock() override {
        const uint32_t requestsTaken =
            handOver.BeginBlock([this](Settings& set) { BuildSettings(set); });
        const Settings& active = handOver.Active();
        gainTable.Use(active.tableKey);
        detectorPass = DetectorPass<Channels>(active.detector, gainTable.View());
        Policy::BeginBlock(blockState, active, requestsTaken);
        RunBlockHook(*this, env, handOver.block);
    }

    void OnSerialize() override { RunSerializeHook(*this, serializeIndex); }

    // OnSample's body: the host values restored, then the effect's frame over
    // the sample variables.
    TMX_FRAME_INLINE void ProcessFrame() {
        RestoreHostValues(env);
        Policy::Frame(handOver.bank, blockState, samples);
    }

    // A chunk that no save of this effect could have made is refused before
    // anything changes: the answer is 0 and every slider keeps its value.
    int32_t LoadChunk(const void* data, int32_t byteSize, bool isPreset) override {
        if (!ChunkCouldBeOurs(data, byteSize, chunkBounds)) return 0;
        return TSkarvel::LoadChunk(data, byteSize, isPreset);
    }

    // Recomputes every derived value from the sliders and publishes them to
    // the audio thread, whose gain table follows the new key from its next
    // block on. Any thread; constant time.
    void UpdateParameters() {
        handOver.CountChange();
        handOver.TryPublish([this](Settings& set) { BuildSettings(set); });
    }

    // A settings set from the sliders, the sample rate and rmsDecimation: the
    // same whoever makes it (a writer, or the audio thread; see
    // compressor_handover.h). It writes every member of `next`, which holds
    // an older set.
    void BuildSettings(Settings& next) const {
        CompressorValues shared;
        shared.controls = SafeControls(SharedControls(), CompressorControls());
        shared.shape = DeriveCompressor(shared.controls, env.sampleRate, rmsDecimation);
        BuildSharedSettings(shared, next.detector);
        Policy::BuildOwnSettings(Sliders(), shared, next);
    }

    // ---- variables (all 0 after OnOpen)
    EnvironmentVariables env;
    // Set by OnInit for UpdateParameters (the detector gets them as requests).
    SharedDouble rmsDecimation = 0.0;
    SharedDouble gateOpenInterval = 0.0;
    MeterLayout<Channels> meterLayout;
    // What the editor's widgets show, by slider number.
    SharedDouble sliderCopy[Policy::kSliderSlots];
    double serializeIndex = 0.0;

    // The editor's variables (editor's thread), and the names the drawing
    // built-ins and widgets use for the colour and font variables.
    EditorVariables<Policy::kLayout.kFaders, Channels> editor;
    SharedDouble& colourR = env.colourR;
    SharedDouble& colourG = env.colourG;
    SharedDouble& colourB = env.colourB;
    SharedDouble& colourA = env.colourA;
    SharedDouble& currentFont = env.currentFont;

    // Hand-over between writers and the audio thread, with the detector and
    // block state the audio thread owns and the meter snapshot.
    CompressorHandOver<Channels, Settings> handOver;
    // The gain table of the set in use (audio thread).
    LazyGainTable gainTable{Policy::kTableSize};
    // The effect's own block state: written at each block boundary, read by
    // its sample hook (audio thread).
    typename Policy::BlockState blockState;

  protected:
    // The sliders held safe, as the settings read them.
    SliderReader Sliders() const { return SliderReader(*this, tables); }

    DetectorPass<Channels> detectorPass; // audio thread: what this block's frames read

  private:
    std::atomic<bool> initialised{false}; // OnInit ran since the last OnOpen

    // sliderCopy[number] = sliders[number]. The editor stores a fader's slider
    // before its copy, without a lock: the copy is read back until the slider
    // stands still under it, so that the pair ends equal whichever stores
    // last (at most a few rounds; a slider that keeps moving is copied again
    // by the write that moves it).
    void CopySlider(int number) {
        for (int round = 0; round < 4; ++round) {
            const double value = sliders[number];
            sliderCopy[number] = value;
            const double now = sliders[number];
            if (now == value || (now != now && value != value)) return;
        }
    }

    // The controls both compressors have, as their sliders hold them.
    CompressorControls SharedControls() const {
        return ReadSharedControls(tables.sliders, tables.sliderCount, sliders);
    }
};

} // namespace tmx

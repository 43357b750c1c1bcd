// The effect class both compressors are built on: the members they share and
// the hooks whose bodies are the same for both (OnOpen, OnInit, OnSlider,
// UpdateParameters, OnBlock's hand-over step, OnSerialize, and LoadChunk's
// check of the chunk, chunk_check.h). Each effect
// derives from CompressorEffect<itself, its policy> and passes its tables to
// the constructor. The policy is a small type of static members through which
// this class reaches what differs between the effects:
//   kChannels, kTableSize, kSliderSlots    sizes (from the effect's tables)
//   kLayout                                the editor layout table
//   Settings, Derived, BlockState          the set the audio thread receives,
//                                          the derived values, own block state
//   DeriveOwnValues(SliderReader, Derived&)  thresholds, knee start, gains,
//                                          routing; after the shared values
//   BuildSettings(const Derived&, Settings&) the published set from the
//                                          derived values (all but the table)
//   BeginBlock(BlockState&, const Settings&, uint32_t taken)
//                                          OnBlock, after the pick-up
//
// The parameter path has one value type per stage: the sliders (script
// variables), the derived values computed from them (`derived`), and the
// settings set the audio thread picks up at a block boundary (`hand`).
//
// Threads: OnOpen, OnInit, OnSlider and UpdateParameters are writers: they
// hold hand.writers and publish whole settings sets. OnBlock and OnSample run
// on the audio thread and read only the set picked up at the block boundary
// and the detector state they own (see compressor_handover.h). A slider write
// or restore that arrives on the audio thread itself (see OnSlider) only asks
// the shared worker for the build (deferred_builds.h), so that thread never
// waits for the lock nor builds a gain table.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector_frame.h"
#include "effects/common/editor/editor_steps.h"
#include "effects/common/editor/script_widgets.h"
#include "effects/common/glue/chunk_check.h"
#include "effects/common/glue/compressor_handover.h"
#include "effects/common/glue/deferred_builds.h"
#include "effects/common/glue/effect_hooks.h"
#include "effects/common/glue/effect_tables.h"
#include "runtime/builtins.h"
#include "runtime/script_value.h"
#include "runtime/shared_value.h"
#include "runtime/skarvel.h"
#include "vst/host_services.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tmx {

// Where the gain table lives in script memory (cells 1000 ...) and its step.
constexpr int32_t kTableBase = 1000;
constexpr double kTableScale = 100.0;

// Derived values both compressors have, written by UpdateParameters under
// hand.writers; each effect's own derived values add its thresholds, gains and
// routing.
struct CompressorValues {
    double attackMs, releaseMs, ratio, knee;
    double slope, kneeStart;
    double rmsTimeShape, rmsWindowMs;
    double peakWeight, rmsWeight;
    double tableBase, tableScale, tableSize;
    DetectorCoefficients coefficients; // every channel's set
};

// The detector part of a settings set both compressors have, from the shared
// derived values.
template <int Channels>
void BuildSharedSettings(const CompressorValues& d, DetectorSettings<Channels>& detector) {
    detector.coefficients = d.coefficients;
    detector.rmsWeight = d.rmsWeight;
    detector.peakWeight = d.peakWeight;
}

// Meter layout, set by OnInit from the effect's layout table, read by the
// editor. Bars in the order total 1, RMS 1, total 2, RMS 2, ...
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
    for (int bar = 0; bar < 2 * Channels; ++bar)
        layout.meterColumnX[bar] = columns.columnX[bar / 2];
    for (int column = 0; column < Channels; ++column)
        layout.readoutCentreX[column] = columns.readoutCentreX[column];
}

template <class Effect, class Policy>
class CompressorEffect : public TSkarvel,
                         public CSkarvelBuiltins<Effect>,
                         public CScriptWidgets<Effect>,
                         private DeferredBuildClient {
    const CompressorTables& tables;
    const ChunkBounds chunkBounds; // what a chunk this effect saved can hold

  public:
    static constexpr int Channels = Policy::kChannels;
    static constexpr int kEffectChannels = Channels;
    using Settings = typename Policy::Settings;
    using DerivedValues = typename Policy::Derived;

    explicit CompressorEffect(const CompressorTables& tablesIn)
        : tables(tablesIn),
          chunkBounds(MakeChunkBounds(tables.sliders, tables.sliderCount, Policy::kLayout.faders,
                                      Policy::kLayout.kFaders)),
          hand(Settings()) {
        vendorString = "Quarry Lights";
        vendorVersion = 1002;
        numChannels = Channels;
        AddSliders(*this, tables.sliders, tables.sliderCount);
        pass = DetectorPass<Channels>(hand.Active().detector, hand.Active().table.View());
        DeferredBuilds::Register(*this);
    }
    ~CompressorEffect() override { StopDeferredBuilds(); }

    // No deferred build runs on this effect once this returns. Each effect's
    // destructor calls it first, while the whole effect still exists.
    void StopDeferredBuilds() {
        if (!registered) return;
        registered = false;
        DeferredBuilds::Unregister(*this);
    }

    void OnOpen() override {
        std::lock_guard<std::mutex> lock(hand.writers);
        TSkarvel::OnOpen(); // frees script memory (the table with it), empties strings
        env.Clear();
        derived = DerivedValues{};
        memoryTableKey = GainTableKey();
        rmsDecimation = 0.0;
        gateOpenInterval = 0.0;
        meterLayout = MeterLayout<Channels>();
        for (SharedDouble& copy : sliderCopy)
            copy = 0.0;
        serializeIndex = 0.0;
        editor = decltype(editor)();
        initialised = false;
        hand.RequestClear(); // detector, block state, own scratch: next block boundary
        for (int i = 0; i < tables.imageCount; ++i)
            SetImageName(i, tables.imageNames[i]);
        RegisterStrings(*this, tables.strings, tables.stringCount);
    }

    void OnInit() override {
        std::lock_guard<std::mutex> lock(hand.writers);
        InitEnvironment(*this, env);
        initialised = true;
        rmsDecimation = kRmsDecimation;
        gateOpenInterval = env.sampleRate * 0.25;
        hand.RequestStart(rmsDecimation, gateOpenInterval);
        for (SharedDouble& exponent : meterLayout.meterExponent)
            exponent = 1.0;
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

    // A write on the audio thread (inside a process call, or on the thread the
    // host says is its real-time one, where hosts apply automation between
    // process calls) only asks the worker for the build; any other thread
    // builds before it returns, so offline renders stay exact.
    void OnSlider() override {
        if (OnAudioThread() || VeSTGetCurrentProcessLevel(adapter) == kVeSTProcessLevelRealtime) {
            RequestBuild(); // the worker builds; this thread keeps its current set
            return;
        }
        std::lock_guard<std::mutex> lock(hand.writers);
        ApplySlidersLocked();
    }

    void OnBlock() override {
        const uint32_t taken = hand.BeginBlock();
        pass = DetectorPass<Channels>(hand.Active().detector, hand.Active().table.View());
        Policy::BeginBlock(own, hand.Active(), taken);
        RunBlockHook(*this, env, hand.block);
    }

    void OnSerialize() override { RunSerializeHook(*this, serializeIndex); }

    // A chunk that no save of this effect could have made is refused before
    // anything changes: the answer is 0 and every slider keeps its value.
    int32_t LoadChunk(const void* data, int32_t byteSize, bool isPreset) override {
        if (!ChunkCouldBeOurs(data, byteSize, chunkBounds)) return 0;
        return TSkarvel::LoadChunk(data, byteSize, isPreset);
    }

    // Recomputes every derived value and the gain table from the sliders and
    // publishes them to the audio thread. Any thread but the audio thread.
    void UpdateParameters() {
        std::lock_guard<std::mutex> lock(hand.writers);
        UpdateParametersLocked();
    }

    // ---- variables (all 0 after OnOpen)
    EnvironmentVariables env;
    DerivedValues derived{};
    // What the table in script memory was built from (none after OnOpen).
    GainTableKey memoryTableKey;
    // Set by OnInit for UpdateParameters (the detector gets them as requests).
    double rmsDecimation = 0.0;
    double gateOpenInterval = 0.0;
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
    CompressorHandOver<Channels, Settings> hand;
    // The effect's own block state: written at each block boundary, read by
    // its sample hook (audio thread).
    typename Policy::BlockState own;

  protected:
    // The slider hook's body, under hand.writers.
    void ApplySlidersLocked() {
        RestoreHostValues(env);
        for (size_t i = 0; i < tables.copiedCount; ++i) {
            const int number = tables.copiedSliders[i];
            sliderCopy[number] = sliders[number].Get();
        }
        UpdateParametersLocked();
    }

    // The body of UpdateParameters, under hand.writers: the derived values
    // from the sliders, the set from the derived values, the gain table (into
    // the set and into script memory, cells 1000 ..., where it lives for every
    // other reader; computed only when what it is built from changed), then
    // the set published.
    void UpdateParametersLocked() {
        DerivedValues& d = derived;
        DeriveSharedValues(d);
        Policy::DeriveOwnValues(SliderReader(*this, tables), d);

        Settings& next = hand.Back();
        Policy::BuildSettings(d, next);
        next.table.scale = d.tableScale;
        GainTableKey key;
        key.valid = true;
        key.slope = d.slope;
        key.knee = d.knee;
        key.kneeStart = d.kneeStart;
        PrepareGainTable(next.table, &Cell(kTableBase), memoryTableKey, key);
        hand.Publish();
    }

    // The editor's step after its widgets: when a widget changed a value, the
    // settings are recomputed and published once, however many changed.
    // Answers derived.*routing read under the same lock.
    double RecomputeAfterEdits(double DerivedValues::*routing) {
        std::lock_guard<std::mutex> lock(hand.writers);
        if (ScriptTrue(editor.parametersChanged)) {
            UpdateParametersLocked();
            editor.parametersChanged = 0.0;
        }
        return derived.*routing;
    }

    DetectorPass<Channels> pass; // audio thread: what this block's frames read

  private:
    // The shared worker's thread: a slider hook the audio thread deferred.
    void BuildPending() override {
        std::lock_guard<std::mutex> lock(hand.writers);
        ApplySlidersLocked();
    }

    bool registered = true;               // with DeferredBuilds, until StopDeferredBuilds
    std::atomic<bool> initialised{false}; // OnInit ran since the last OnOpen

    // The controls both compressors have, held safe, and what they turn into.
    void DeriveSharedValues(DerivedValues& d) {
        const ControlSliders& number = tables.controls;
        CompressorControls raw;
        raw.attackMs = sliders[number.attack];
        raw.releaseMs = sliders[number.release];
        raw.ratio = sliders[number.ratio];
        raw.knee = sliders[number.knee];
        raw.rmsPeakRatio = sliders[number.rmsPeakRatio];
        raw.rmsTime = sliders[number.rmsTime];
        const CompressorControls controls = SafeControls(raw, CompressorControls());
        d.attackMs = controls.attackMs;
        d.releaseMs = controls.releaseMs;
        d.ratio = controls.ratio;
        d.knee = controls.knee;

        const CompressorShape shape = DeriveCompressor(controls, env.sampleRate, rmsDecimation);
        d.coefficients = shape.coefficients;
        d.rmsTimeShape = shape.rmsTimeShape;
        d.rmsWindowMs = shape.rmsWindowMs;
        d.slope = shape.slope;
        d.peakWeight = shape.peakWeight;
        d.rmsWeight = shape.rmsWeight;
        d.tableBase = kTableBase;
        d.tableScale = kTableScale;
        d.tableSize = Policy::kTableSize;
    }
};

} // namespace tmx

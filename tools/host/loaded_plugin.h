// One plug-in instance loaded the way a DAW loads it, with helpers for every
// dispatcher call the tests need.
//
// Life cycle: LoadPlugin() opens the library, calls the entry point with
// HostCallback, checks the magic and (unless options say otherwise) runs the
// start sequence effOpen, effSetSampleRate, effSetBlockSize, effMainsChanged 1.
// Shutdown() (also run by the destructor) sends effMainsChanged 0 when resumed,
// effClose, and closes the library. After Shutdown the AEffect is never touched.
//
// Failure is a return value: LoadPlugin answers null with the reason in
// *error; helpers answer 0, false, an empty result or std::nullopt when the
// plug-in has no such function or answered nothing.
//
// Text queries use a 256-byte buffer pre-filled with kGuardByte, so a test can
// see how many bytes a plug-in wrote (the documented limits are 8 for
// parameter texts, 32 for the effect name, 64 for vendor and product). Past
// the 256 bytes lie kTextSlack more guarded bytes, so a plug-in overrunning
// even the generous buffer is reported (bytesWritten > 256), not a crash.
// (A written byte equal to kGuardByte, 0xA5, at the very end is not seen.)
#pragma once

#include "host_context.h"
#include "planar_buffer.h"
#include "plugin_library.h"
#include "vst/vst2_abi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tmx::host {

struct LoadOptions {
    HostConfig host;   // what the host callback answers; sample rate and block size sent at start
    bool start = true; // run effOpen, sample rate, block size, mains on
};

struct TextAnswer {
    std::string text;        // bytes up to the first NUL (or all written bytes when unterminated)
    int bytesWritten = 0;    // 1 + index of the last byte that differs from the guard
    bool terminated = false; // a NUL was written within bytesWritten
    vst2::intptr answer = 0; // the dispatcher's return value
};

struct ChunkAnswer {
    std::vector<uint8_t> bytes; // a copy of the plug-in's data
    vst2::intptr answer = 0;    // the byte size the plug-in reported
    bool pointerSet = false;    // the plug-in stored a non-null address
};

class LoadedPlugin {
  public:
    static constexpr int kTextBufferSize = 256;
    static constexpr int kTextSlack = 768;
    static constexpr unsigned char kGuardByte = 0xA5;

    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    // --- life cycle -------------------------------------------------------
    void Start();                          // effOpen, sample rate, block size, mains on (once)
    void Suspend();                        // effMainsChanged 0 when resumed
    void Resume();                         // effMainsChanged 1 when suspended
    void SetSampleRate(double rate);       // effSetSampleRate; also the host's answer to 16
    void SetBlockSize(vst2::int32 frames); // effSetBlockSize; also the answer to 17
    void Shutdown();                       // suspend, effClose, dlclose; safe to call twice
    bool IsAlive() const { return effect_ != nullptr; }
    bool IsResumed() const { return resumed_; }

    // --- the record -------------------------------------------------------
    vst2::AEffect* Effect() const { return effect_; }
    HostContext& Host() { return *context_; }
    const std::string& Path() const { return path_; }
    const std::string& EntryName() const { return library_.EntryName(); }
    vst2::int32 NumInputs() const { return effect_ ? effect_->numInputs : 0; }
    vst2::int32 NumOutputs() const { return effect_ ? effect_->numOutputs : 0; }
    vst2::int32 NumParams() const { return effect_ ? effect_->numParams : 0; }
    vst2::int32 NumPrograms() const { return effect_ ? effect_->numPrograms : 0; }
    vst2::int32 Flags() const { return effect_ ? effect_->flags : 0; }
    bool HasFlag(vst2::int32 flag) const { return (Flags() & flag) != 0; }
    vst2::int32 UniqueId() const { return effect_ ? effect_->uniqueID : 0; }
    vst2::int32 Version() const { return effect_ ? effect_->version : 0; }
    vst2::int32 InitialDelay() const { return effect_ ? effect_->initialDelay : 0; }

    // --- dispatcher ---------------------------------------------------------
    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);
    // Any text opcode with the guarded 256-byte buffer.
    TextAnswer QueryText(vst2::int32 opcode, vst2::int32 index = 0);

    TextAnswer EffectName() { return QueryText(vst2::effGetEffectName); }        // 45
    TextAnswer VendorString() { return QueryText(vst2::effGetVendorString); }    // 47
    TextAnswer ProductString() { return QueryText(vst2::effGetProductString); }  // 48
    vst2::intptr VendorVersion() { return Dispatch(vst2::effGetVendorVersion); } // 49
    vst2::intptr VstVersion() { return Dispatch(vst2::effGetVstVersion); }       // 58
    TextAnswer ParamLabel(vst2::int32 index) { return QueryText(vst2::effGetParamLabel, index); }
    TextAnswer ParamDisplay(vst2::int32 index) {
        return QueryText(vst2::effGetParamDisplay, index);
    }
    TextAnswer ParamName(vst2::int32 index) { return QueryText(vst2::effGetParamName, index); }
    TextAnswer ProgramName() { return QueryText(vst2::effGetProgramName); }
    // Opcode 56 with a zeroed record; nullopt when the plug-in answers 0.
    std::optional<vst2::VstParameterProperties> ParamProperties(vst2::int32 index);
    // The long name: label of opcode 56 when answered and non-empty, else opcode 8.
    std::string ParamLongName(vst2::int32 index);
    bool CanBeAutomated(vst2::int32 index) { return Dispatch(vst2::effCanBeAutomated, index) != 0; }

    float GetParameter(vst2::int32 index);
    void SetParameter(vst2::int32 index, float value);

    // effGetChunk; program = true asks for one program (index 1), else the bank.
    ChunkAnswer GetChunk(bool program = false);
    // effSetChunk with a copy of bytes; answers the plug-in's answer.
    vst2::intptr SetChunk(const std::vector<uint8_t>& bytes, bool program = false);

    // effCanDo: 1 yes, -1 no, 0 don't know.
    vst2::intptr CanDo(const std::string& capability);
    // effProcessEvents with the events in one VstEvents block.
    vst2::intptr ProcessEvents(const std::vector<vst2::VstMidiEvent>& events);

    // Editor: nullopt when the plug-in answers 0 or stores no rectangle.
    std::optional<vst2::ERect> EditorRect();
    bool EditorOpen(void* parentWindow);
    void EditorClose() { Dispatch(vst2::effEditClose); }
    void EditorIdle() { Dispatch(vst2::effEditIdle); }

    // --- audio ----------------------------------------------------------------
    // Raw calls: false when the plug-in has no such function. The host's
    // process level reads HostConfig::processingLevel during the call, and
    // time info advances by frames afterwards.
    bool ProcessReplacing(float** inputs, float** outputs, vst2::int32 frames);
    bool ProcessDoubleReplacing(double** inputs, double** outputs, vst2::int32 frames);
    // Planar buffers: false also when a buffer has fewer channels than the
    // plug-in's inputs or outputs, or fewer frames than asked.
    bool ProcessReplacing(PlanarBuffer<float>& in, PlanarBuffer<float>& out, vst2::int32 frames);
    bool ProcessDoubleReplacing(PlanarBuffer<double>& in, PlanarBuffer<double>& out,
                                vst2::int32 frames);
    bool CanReplacing() const { return effect_ && effect_->processReplacing; }
    bool CanDoubleReplacing() const { return effect_ && effect_->processDoubleReplacing; }

  private:
    friend std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string&, const LoadOptions&,
                                                    std::string*);
    LoadedPlugin() = default;
    template <typename Sample>
    bool CheckBuffers(PlanarBuffer<Sample>& in, PlanarBuffer<Sample>& out,
                      vst2::int32 frames) const;

    std::string path_;
    PluginLibrary library_;
    std::unique_ptr<HostContext> context_;
    vst2::AEffect* effect_ = nullptr;
    bool opened_ = false;
    bool resumed_ = false;
};

// Loads path; null with the reason in *error (may be null) on any failure:
// library not loadable, no entry point, entry point answered null, bad magic.
std::unique_ptr<LoadedPlugin> LoadPlugin(const std::string& path, const LoadOptions& options = {},
                                         std::string* error = nullptr);

} // namespace tmx::host

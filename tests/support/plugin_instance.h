// One plug-in instance made in-process through the entry point, exactly as a
// host makes one, and driven through its AEffect: the harness of the tests,
// benchmarks, stress test and fuzzers that run a whole plug-in in their own
// process. It knows no test framework, so fuzzers and benchmarks use it too.
//
// The destructor undoes what the harness did: it closes the editor it opened,
// suspends what it resumed, then closes the instance (which deletes it).
#pragma once

#include "binding/entry_point.h"
#include "gui/frame.h"
#include "vst/vest.h"
#include "vst/vest_editor.h"
#include "vst/vest_editor_api.h"

#include <algorithm>
#include <vector>

namespace tmxtest {

template <class Effect> class PluginInstance {
  public:
    // Made with `host` as its host callback, not yet opened; `record` stays
    // null when the entry point made nothing.
    explicit PluginInstance(vst2::HostCallback host) {
        record = VeSTPluginEntry<Effect>(host);
        if (!record) return;
        adapter = static_cast<CVeST*>(static_cast<AudioEffect*>(record->object));
        effect = static_cast<Effect*>(VeSTGetEffect(adapter));
    }
    // Made and started (see Start).
    PluginInstance(vst2::HostCallback host, float sampleRate, int blockSize)
        : PluginInstance(host) {
        if (record) Start(sampleRate, blockSize);
    }
    ~PluginInstance() {
        if (!record) return;
        if (editorOpen) Dispatch(vst2::effEditClose);
        if (resumed) Dispatch(vst2::effMainsChanged, 0, 0);
        Dispatch(vst2::effClose);
    }
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // What a host does before the first block: open, sample rate, block size,
    // resume.
    void Start(float sampleRate, int blockSize) {
        Dispatch(vst2::effOpen);
        Dispatch(vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
        Dispatch(vst2::effSetBlockSize, 0, blockSize);
        Dispatch(vst2::effMainsChanged, 0, 1);
        resumed = true;
    }

    vst2::intptr Dispatch(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    void SetParameter(int index, float value) { record->setParameter(record, index, value); }

    // One block through the path of the sample type.
    void ProcessBlock(float** inputs, float** outputs, int frames) {
        record->processReplacing(record, inputs, outputs, frames);
    }
    void ProcessBlock(double** inputs, double** outputs, int frames) {
        record->processDoubleReplacing(record, inputs, outputs, frames);
    }
    // Runs channels[c] (equal lengths) through the path of their sample type
    // in blocks of `block` frames, in place.
    template <typename Sample>
    void Process(std::vector<std::vector<Sample>>& channels, int block = 512) {
        const size_t frames = channels[0].size();
        std::vector<Sample*> pointers(channels.size());
        for (size_t start = 0; start < frames; start += static_cast<size_t>(block)) {
            const size_t n = std::min(frames - start, static_cast<size_t>(block));
            for (size_t c = 0; c < channels.size(); ++c)
                pointers[c] = channels[c].data() + start;
            ProcessBlock(pointers.data(), pointers.data(), static_cast<int>(n));
        }
    }
    // A block of no frames: the block hook alone (hand-overs are taken).
    void Boundary() {
        double* none[8] = {};
        ProcessBlock(none, none, 0);
    }
    // The settings set the plug-in's blocks read from now on: a block
    // boundary, then the set the audio thread took there (compressor
    // effects only).
    const auto& SettingsInForce() {
        Boundary();
        return effect->handOver.Active();
    }

    std::vector<unsigned char> SaveChunk() {
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        if (size <= 0 || !data) return {};
        const auto* bytes = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(bytes, bytes + size);
    }
    vst2::intptr LoadChunk(std::vector<unsigned char> bytes) {
        return Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(bytes.size()),
                        bytes.data());
    }

    // Opens the editor without a parent window, so on an offscreen frame;
    // answers whether it opened.
    bool OpenEditor() {
        editorOpen = Dispatch(vst2::effEditOpen) == 1;
        return editorOpen;
    }
    // One redraw of the open editor: the draw hook runs once.
    void Redraw() {
        VeSTRedraw(adapter);
        Dispatch(vst2::effEditIdle);
    }
    VSTGUI::CColor Pixel(int x, int y) {
        VSTGUI::CColor color;
        VeSTGetEditor(adapter)->getFrame()->getPixel(x, y, color);
        return color;
    }

    vst2::AEffect* record = nullptr;
    CVeST* adapter = nullptr;
    Effect* effect = nullptr;

  private:
    bool resumed = false;
    bool editorOpen = false;
};

} // namespace tmxtest

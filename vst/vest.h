// The adapter between the host's VST 2.4 interface and one effect object. It
// answers the host through its copy of the callback table, keeps the incoming
// MIDI ring, the font cache of the drawing functions and, during a draw, the
// draw context. It owns the effect object.
#pragma once

#include "vst/audio_effect.h"
#include "vst/vest_api.h"
#include "vst/vest_callbacks.h"

#include <cstdint>
#include <vector>

class TSkarvel;
namespace VSTGUI {
class CDrawContext;
class CFontDesc;
} // namespace VSTGUI

constexpr int32_t kMidiRingLength = 1000;

class CVeST : public AudioEffectX {
  public:
    CVeST(TSkarvel* effect, const VeSTCallbacks& table, vst2::HostCallback host, int32_t programs,
          int32_t params);
    ~CVeST() override;

    void open() override;
    void close() override;
    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, vst2::int32 frames) override;
    void processDoubleReplacing(double** inputs, double** outputs, vst2::int32 frames) override;
    void setParameter(vst2::int32 index, float value) override;
    float getParameter(vst2::int32 index) override;
    void setProgramName(char* text) override;
    void getProgramName(char* text) override;
    void getParameterLabel(vst2::int32 index, char* text) override;
    void getParameterDisplay(vst2::int32 index, char* text) override;
    void getParameterName(vst2::int32 index, char* text) override;
    vst2::int32 getChunk(void** data, bool isPreset) override;
    vst2::int32 setChunk(void* data, vst2::int32 byteSize, bool isPreset) override;
    bool getProgramNameIndexed(vst2::int32 category, vst2::int32 index, char* text) override;
    bool processEvents(vst2::VstEvents* events) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    vst2::int32 getVendorVersion() override;
    vst2::intptr canDo(const char* text) override;
    bool getParameterProperties(vst2::int32 index, vst2::VstParameterProperties* p) override;
    vst2::intptr vendorSpecific(vst2::int32 index, vst2::intptr value, void* ptr,
                                float opt) override;

    TSkarvel* effect;
    VSTGUI::CDrawContext* drawContext = nullptr;
    int32_t midiWriteIndex = 0;
    int32_t midiReadIndex = 0;
    std::vector<VSTGUI::CFontDesc*> fontCache;
    std::vector<vst2::VstMidiEvent> midiRing;
    VeSTCallbacks callbacks;
};

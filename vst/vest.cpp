/*
 * CVeST adapts the SDK's AudioEffectX to a table of plain callbacks: each overridden method
 * forwards to its callback when one is set and otherwise answers a neutral value. VeSTCreate
 * checks that the host answers audioMasterVersion, builds the adapter, enables single and double
 * replacing and then lets configure set it up; the accessors below read or set channel counts, ID
 * and chunk mode. processEvents fills midiRing, which VeSTReceiveMidi drains. Destruction releases
 * the font cache and calls destroy before the base class removes the editor.
 */
#include "vst/vest.h"

#include "vst/offscreen_editor.h"
#include "vst/vest_fonts.h"

#include <cmath>
#include <cstring>

using namespace vst2;

CVeST::CVeST(TSkarvel* effectObject, const VeSTCallbacks& table, HostCallback host,
             int32_t programs, int32_t params)
    : AudioEffectX(host, programs, params), effect(effectObject),
      midiRing(kMidiRingLength, VstMidiEvent{}), callbacks(table) {}

CVeST::~CVeST() {
    ReleaseFontCache(fontCache);
    // destroy runs after the fonts are released, while the adapter is still whole.
    if (callbacks.destroy) callbacks.destroy(this);
    effect = nullptr;
    // The base destructor deletes the editor last.
}

void CVeST::open() {
    if (callbacks.open) callbacks.open(this);
}

void CVeST::close() {
    if (callbacks.close) callbacks.close(this);
}

void CVeST::suspend() {
    if (callbacks.suspend) callbacks.suspend(this);
}

void CVeST::resume() {
    // The base resume runs first, the callback after it.
    AudioEffectX::resume();
    if (callbacks.resume) callbacks.resume(this);
}

void CVeST::processReplacing(float** inputs, float** outputs, int32 frames) {
    if (callbacks.processReplacing) callbacks.processReplacing(this, inputs, outputs, frames);
}

void CVeST::processDoubleReplacing(double** inputs, double** outputs, int32 frames) {
    if (callbacks.processDoubleReplacing)
        callbacks.processDoubleReplacing(this, inputs, outputs, frames);
}

void CVeST::setParameter(int32 index, float value) {
    if (callbacks.setParameter) callbacks.setParameter(this, index, value);
}

float CVeST::getParameter(int32 index) {
    if (!callbacks.getParameter) return 0.0f;
    const double value = callbacks.getParameter(this, index);
    // The editor may take a slider beyond its host range; the host only ever
    // sees 0..1.
    if (!(value > 0.0)) return 0.0f;
    return value < 1.0 ? static_cast<float>(value) : 1.0f;
}

void CVeST::setProgramName(char* text) {
    if (callbacks.setProgramName) callbacks.setProgramName(this, text);
}

void CVeST::getProgramName(char* text) {
    if (callbacks.getProgramName) callbacks.getProgramName(this, text);
}

void CVeST::getParameterLabel(int32 index, char* text) {
    if (callbacks.getParameterLabel) callbacks.getParameterLabel(this, index, text);
}

void CVeST::getParameterDisplay(int32 index, char* text) {
    if (callbacks.getParameterDisplay) callbacks.getParameterDisplay(this, index, text);
}

void CVeST::getParameterName(int32 index, char* text) {
    if (callbacks.getParameterName) callbacks.getParameterName(this, index, text);
}

int32 CVeST::getChunk(void** data, bool isPreset) {
    // The bool becomes 1 or 0 for the callback.
    return callbacks.getChunk ? callbacks.getChunk(this, data, isPreset ? 1 : 0) : 0;
}

int32 CVeST::setChunk(void* data, int32 byteSize, bool isPreset) {
    return callbacks.setChunk ? callbacks.setChunk(this, data, byteSize, isPreset ? 1 : 0) : 0;
}

bool CVeST::getProgramNameIndexed(int32 category, int32 index, char* text) {
    return callbacks.getProgramNameIndexed &&
           callbacks.getProgramNameIndexed(this, category, index, text) != 0;
}

bool CVeST::processEvents(VstEvents* events) {
    // A null or empty list is accepted with true.
    if (!events || events->numEvents <= 0) return true;
    for (int32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        // Only MIDI events are queued; SysEx and null entries are skipped.
        if (!event || event->type != kVstMidiType) continue;
        VstMidiEvent& record = midiRing[static_cast<size_t>(midiWriteIndex)];
        // Each MIDI event is copied whole into the next slot, which wraps at kMidiRingLength.
        std::memcpy(&record, event, sizeof record);
        record.type = kVstMidiType;
        if (++midiWriteIndex == kMidiRingLength) midiWriteIndex = 0;
    }
    return true;
}

bool CVeST::getEffectName(char* text) {
    return callbacks.getEffectName && callbacks.getEffectName(this, text) != 0;
}

bool CVeST::getVendorString(char* text) {
    return callbacks.getVendorString && callbacks.getVendorString(this, text) != 0;
}

bool CVeST::getProductString(char* text) {
    return callbacks.getProductString && callbacks.getProductString(this, text) != 0;
}

int32 CVeST::getVendorVersion() {
    return callbacks.getVendorVersion ? callbacks.getVendorVersion(this) : 0;
}

// The positive answer is the flags with the synth bit added, never exactly 1,
// so the resume step never asks the host for MIDI.
intptr CVeST::canDo(const char* text) {
    if (text && std::strcmp(text, "receiveVstMidiEvent") == 0)
        return cEffect.flags | effFlagsIsSynth;
    // Any other query, including a null one, answers -1.
    return -1;
}

// The properties carry the whole name, and for every slider its step as the
// host's 0..1 moves it; a slider of two choices is a switch. The range stays
// the host's 0..1 (no integer range), so hosts keep writing 0..1 values.
bool CVeST::getParameterProperties(int32 index, VstParameterProperties* p) {
    // Fails without a name callback or for an index outside 0..numParams-1.
    if (!callbacks.getParameterName || index < 0 || index >= cEffect.numParams) return false;
    char name[kCallbackTextLen] = {};
    callbacks.getParameterName(this, index, name);
    std::memset(p, 0, sizeof *p);
    // At most the label's size minus one bytes are copied, so the zeroed label keeps its
    // terminator.
    std::memcpy(p->label, name, strnlen(name, sizeof p->label - 1));
    VeSTParameterSteps steps;
    // Without step information the answer is true with only the name filled in.
    if (!callbacks.getParameterSteps || !callbacks.getParameterSteps(this, index, &steps))
        return true;
    if (steps.choices == 2) p->flags |= kVstParameterIsSwitch;
    const double range = steps.maximum - steps.minimum;
    // With minimum 0, maximum 100 and step 5: range 100, step 0.05, large step 0.5; step 20 gives
    // 0.2 and a large step capped at 1. A zero, negative or oversized step, or an empty or
    // infinite range, leaves no float step.
    if (steps.step > 0.0 && range > 0.0 && std::isfinite(range) && steps.step <= range) {
        const double step = steps.step / range;
        const double large = step * 10.0 < 1.0 ? step * 10.0 : 1.0;
        p->flags |= kVstParameterUsesFloatStep;
        p->stepFloat = static_cast<float>(step);
        p->smallStepFloat = static_cast<float>(step);
        p->largeStepFloat = static_cast<float>(large);
    }
    return true;
}

intptr CVeST::vendorSpecific(int32 index, intptr value, void* ptr, float) {
    // Every vendor-specific request goes to the offscreen handler, which answers 0 for codes it
    // does not know.
    return OffscreenEditorRequest(this, index, value, ptr);
}

CVeST* VeSTCreate(TSkarvel* effect, const VeSTCallbacks* table, HostCallback host, int32_t programs,
                  int32_t params) {
    if (!host || !table) return nullptr;
    // A host answering 0 to audioMasterVersion gets no adapter, before anything is allocated.
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    CVeST* adapter = nullptr;
    try {
        adapter = new CVeST(effect, *table, host, programs, params);
        adapter->canProcessReplacing(true);
        adapter->canDoubleReplacing(true);
        // configure runs last, so it sees both processing modes already enabled.
        if (adapter->callbacks.configure) adapter->callbacks.configure(adapter);
    } catch (...) {
        // Out of memory: no adapter, and the effect stays the caller's.
        if (adapter) {
            // Clearing effect first means the destroy callback, run by the destructor, finds no
            // effect to act on.
            adapter->effect = nullptr;
            delete adapter;
        }
        return nullptr;
    }
    return adapter;
}

AEffect* VeSTGetAEffect(CVeST* adapter) {
    return adapter ? adapter->getAeffect() : nullptr;
}

TSkarvel* VeSTGetEffect(CVeST* adapter) {
    return adapter ? adapter->effect : nullptr;
}

int32_t VeSTGetNumInputs(CVeST* adapter) {
    // The counts come from the AEffect record the host sees.
    return adapter ? adapter->getAeffect()->numInputs : 0;
}

int32_t VeSTGetNumOutputs(CVeST* adapter) {
    return adapter ? adapter->getAeffect()->numOutputs : 0;
}

int VeSTSetNumInputs(CVeST* adapter, int32_t count) {
    if (!adapter) return 0;
    adapter->setNumInputs(count);
    return 1;
}

int VeSTSetNumOutputs(CVeST* adapter, int32_t count) {
    if (!adapter) return 0;
    adapter->setNumOutputs(count);
    return 1;
}

int VeSTSetUniqueID(CVeST* adapter, int32_t id) {
    if (!adapter) return 0;
    adapter->setUniqueID(id);
    return 1;
}

int VeSTProgramsAreChunks(CVeST* adapter, bool state) {
    if (!adapter) return 0;
    adapter->programsAreChunks(state);
    return 1;
}

/*
 * Connects the host's AEffect record to AudioEffect objects. The constructor fills the record with
 * trampolines that recover the object from its object field and forward to virtual methods.
 * AudioEffect::dispatcher turns the base opcodes into those virtuals after checking ranges and
 * pointers, and AudioEffectX::dispatcher serves the extended opcodes and hands every other one to
 * it. Texts bound for the host are built in a zeroed per-call scratch buffer and cut to each
 * request's limit. effClose ends the object's life: the trampoline deletes it after dispatch.
 */
#include "vst/audio_effect.h"

#include <cmath>
#include <cstring>

using namespace vst2;

namespace {

// Texts are produced into a generous scratch buffer, then handed to the host
// cut to the size the interface documents for that request (for parameter
// texts, the larger sizes plug-ins commonly write and hosts allow).
constexpr int kScratchLen = 256;

// CopyTo writes at most limit-1 characters plus a terminator: with limit 8, "Resonance" arrives as
// "Resonan".
struct TextScratch {
    char text[kScratchLen] = {};
    void CopyTo(void* destination, int limit) const {
        if (!destination || limit <= 0) return;
        const size_t length = strnlen(text, static_cast<size_t>(limit - 1));
        std::memcpy(destination, text, length);
        static_cast<char*>(destination)[length] = 0;
    }
};

// The key modifier bits arrive in the float argument.
uint8_t ModifierByte(float opt) {
    // Values outside [0, 256) and NaN give 0; fractions are truncated, so 3.7 gives 3.
    return opt >= 0.0f && opt < 256.0f ? static_cast<uint8_t>(opt) : 0;
}

// The object field holds the AudioEffect that the constructor stored there.
AudioEffect* FromRecord(AEffect* record) {
    return record ? static_cast<AudioEffect*>(record->object) : nullptr;
}

// On effClose the effect's own close() runs first. The object field is then cleared, so later
// calls through the record find no effect and do nothing, and only after that is the effect
// deleted.
intptr VST_CALL DispatchTrampoline(AEffect* record, int32 opcode, int32 index, intptr value,
                                   void* ptr, float opt) {
    AudioEffect* effect = FromRecord(record);
    if (!effect) return 0;
    const intptr result = effect->dispatcher(opcode, index, value, ptr, opt);
    if (opcode == effClose) {
        record->object = nullptr;
        delete effect;
        return 1;
    }
    return result;
}

// The accumulating process slot is filled but does nothing; audio goes through the replacing
// entries.
void VST_CALL ProcessAccumulating(AEffect*, float**, float**, int32) {}

void VST_CALL ProcessTrampoline(AEffect* record, float** inputs, float** outputs, int32 frames) {
    if (AudioEffect* effect = FromRecord(record)) effect->processReplacing(inputs, outputs, frames);
}

void VST_CALL ProcessDoubleTrampoline(AEffect* record, double** inputs, double** outputs,
                                      int32 frames) {
    if (AudioEffect* effect = FromRecord(record))
        effect->processDoubleReplacing(inputs, outputs, frames);
}

void VST_CALL SetParameterTrampoline(AEffect* record, int32 index, float value) {
    if (AudioEffect* effect = FromRecord(record)) effect->setParameter(index, value);
}

float VST_CALL GetParameterTrampoline(AEffect* record, int32 index) {
    AudioEffect* effect = FromRecord(record);
    return effect ? effect->getParameter(index) : 0.0f;
}

} // namespace

bool AEffEditor::getRect(ERect** rect) {
    if (rect) *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* parentWindow) {
    systemWindow = parentWindow;
    return false;
}

// The record is zeroed so every field not set here reads 0. Defaults are one input, two outputs
// and replacing processing.
AudioEffect::AudioEffect(HostCallback host, int32 programs, int32 params)
    : audioMaster(host), numPrograms(programs), numParams(params) {
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchTrampoline;
    cEffect.process = ProcessAccumulating;
    cEffect.setParameter = SetParameterTrampoline;
    cEffect.getParameter = GetParameterTrampoline;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // The trampolines find this object through the object field.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = ProcessTrampoline;
    cEffect.processDoubleReplacing = ProcessDoubleTrampoline;
}

// The effect owns the attached editor and deletes it along with itself.
AudioEffect::~AudioEffect() {
    delete editor;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, editor != nullptr);
}

void AudioEffect::setFlag(int32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

intptr AudioEffect::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// A host that answers 0, or no host at all, is taken to be version 1.
int32 AudioEffect::getMasterVersion() {
    const intptr version = callHost(audioMasterVersion);
    return version == 0 ? 1 : static_cast<int32>(version);
}

// The new value reaches the host in the float argument.
void AudioEffect::setParameterAutomated(int32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

intptr AudioEffect::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    TextScratch scratch;
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // Program numbers outside [0, numPrograms) are ignored.
        if (value >= 0 && value < numPrograms) setProgram(static_cast<int32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (!ptr) return 0;
        // Copies at most 255 bytes; the scratch buffer starts zeroed, so the name stays
        // terminated.
        std::memcpy(scratch.text, ptr, strnlen(static_cast<const char*>(ptr), kScratchLen - 1));
        setProgramName(scratch.text);
        return 0;
    case effGetProgramName:
        if (!ptr) return 0;
        getProgramName(scratch.text);
        scratch.CopyTo(ptr, kMaxProgNameLen);
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (!ptr) return 0;
        if (opcode == effGetParamLabel) {
            getParameterLabel(index, scratch.text);
            scratch.CopyTo(ptr, kParamLabelLen);
        }
        if (opcode == effGetParamDisplay) {
            getParameterDisplay(index, scratch.text);
            scratch.CopyTo(ptr, kParamDisplayLen);
        }
        if (opcode == effGetParamName) {
            getParameterName(index, scratch.text);
            scratch.CopyTo(ptr, kParamNameLen);
        }
        return 0;
    case effSetSampleRate:
        // A rate that is not a positive number would poison every time constant.
        if (std::isfinite(opt) && opt > 0.0f) setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        // Only positive sizes that fit int32 are passed on.
        if (value > 0 && value <= INT32_MAX) setBlockSize(static_cast<int32>(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // Needs both an editor and a place to put the rectangle pointer.
        return editor && ptr ? (editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0) : 0;
    case effEditOpen:
        return editor ? (editor->open(ptr) ? 1 : 0) : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effGetChunk:
        // A nonzero index is passed as the bool argument.
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // A size outside int32 is refused with 0 before it can be narrowed.
        if (value < INT32_MIN || value > INT32_MAX) return 0;
        return setChunk(ptr, static_cast<int32>(value), index != 0);
    default:
        return 0;
    }
}

void AudioEffectX::resume() {
    // Asks for MIDI with value 1.
    if ((cEffect.flags & effFlagsIsSynth) || canDo("receiveVstMidiEvent") == 1)
        callHost(audioMasterWantMidi, 0, 1);
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32 filter) {
    // The host answers with a pointer in the intptr result; with no host this is null.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
    return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

bool AudioEffectX::updateDisplay() {
    return callHost(audioMasterUpdateDisplay) != 0;
}

intptr AudioEffectX::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    TextScratch scratch;
    switch (opcode) {
    case effProcessEvents:
        return ptr && processEvents(static_cast<VstEvents*>(ptr)) ? 1 : 0;
    case effCanBeAutomated:
        // Every parameter is reported as automatable.
        return 1;
    case effGetProgramNameIndexed:
        if (!ptr) return 0;
        // The value argument is passed first and the index second.
        if (!getProgramNameIndexed(static_cast<int32>(value), index, scratch.text)) return 0;
        scratch.CopyTo(ptr, kMaxProgNameLen);
        return 1;
    case effGetPlugCategory:
        return 0;
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString: {
        if (!ptr) return 0;
        bool answered = false;
        // Vendor limit by default; the effect-name and product requests replace it.
        int limit = kMaxVendorStrLen;
        if (opcode == effGetEffectName) {
            answered = getEffectName(scratch.text);
            limit = kMaxEffectNameLen;
        }
        if (opcode == effGetVendorString) answered = getVendorString(scratch.text);
        if (opcode == effGetProductString) {
            answered = getProductString(scratch.text);
            limit = kMaxProductStrLen;
        }
        if (!answered) return 0;
        scratch.CopyTo(ptr, limit);
        return 1;
    }
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        // A null pointer is asked as the empty string.
        return canDo(ptr ? static_cast<const char*>(ptr) : "");
    case effGetTailSize:
        return 0;
    case effGetParameterProperties:
        return ptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1
                                                                                               : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
        if (!editor) return 0;
        // The index is the character, the low byte of value is the virtual key, and the modifiers
        // come from opt.
        VstKeyCode key{index, static_cast<uint8_t>(value & 0xFF), ModifierByte(opt)};
        const bool handled =
            opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
        return handled ? 1 : 0;
    }
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effStartProcess:
    case effStopProcess:
        return 0;
    default:
        // Every opcode not handled here goes to the base dispatcher.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

// A tiny hand-made plug-in to test the host against: 2 in / 2 out, three
// parameters, a chunk, an editor rectangle, MIDI intake, and a parameter whose
// display echoes what the host answered (time info, process level, events).
//
//   0 "Gain"  out = in * 2 * value (0.5 = unity); display in dB, label "dB"
//   1 name written as "MixAmountOfTheDryPath" (22 bytes, past the 17 that
//     hosts allow, on purpose); opcode 56 gives the long name "Dry/Wet Mix Amount"; no effect
//   2 "Echo"  display "t<tempo> p<samplePos> l<level> m<midi>" from the last
//     process call (tempo and position -1 when the host gave no time info)
//
// Build variants (compile definitions): FAKE_ENTRY_NULL (entry point always
// answers null), FAKE_MAIN_ONLY (exported as "main" only), FAKE_BAD_MAGIC.
// Without them the entry point answers null only when the host's VST version
// is 0, as the real plug-ins do.
#include "vst/vst2_abi.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

using namespace vst2;

namespace {

constexpr int kNumParams = 3;
constexpr float kChunkMarker = -1000.0f;

struct FakeEffect {
    AEffect effect{};
    HostCallback host = nullptr;
    float params[kNumParams] = {0.5f, 1.0f, 0.0f};
    double tempo = -1.0;
    double samplePos = -1.0;
    intptr processLevel = -1;
    int midiEvents = 0;
    float chunk[1 + kNumParams] = {};
    ERect rect{0, 0, 200, 300};
};

FakeEffect* Self(AEffect* effect) {
    return effect != nullptr ? static_cast<FakeEffect*>(effect->object) : nullptr;
}

void CopyText(void* ptr, const char* text) {
    if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), text);
}

void AskHost(FakeEffect* self) {
    self->processLevel =
        self->host(&self->effect, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f);
    const intptr answer = self->host(&self->effect, audioMasterGetTime, 0,
                                     kVstTempoValid | kVstPpqPosValid, nullptr, 0.0f);
    const auto* time = reinterpret_cast<const VstTimeInfo*>(answer);
    self->tempo = time != nullptr ? time->tempo : -1.0;
    self->samplePos = time != nullptr ? time->samplePos : -1.0;
}

template <typename Sample>
void Process(AEffect* effect, Sample** inputs, Sample** outputs, int32 frames) {
    FakeEffect* self = Self(effect);
    AskHost(self);
    const Sample gain = static_cast<Sample>(2.0f * self->params[0]);
    for (int c = 0; c < 2; ++c)
        for (int32 i = 0; i < frames; ++i)
            outputs[c][i] = inputs[c][i] * gain;
}

void VST_CALL ProcessFloat(AEffect* e, float** in, float** out, int32 n) {
    Process(e, in, out, n);
}
void VST_CALL ProcessDouble(AEffect* e, double** in, double** out, int32 n) {
    Process(e, in, out, n);
}
void VST_CALL ProcessOld(AEffect*, float**, float**, int32) {}

void VST_CALL SetParameter(AEffect* effect, int32 index, float value) {
    if (index >= 0 && index < kNumParams) Self(effect)->params[index] = value;
}

float VST_CALL GetParameter(AEffect* effect, int32 index) {
    return index >= 0 && index < kNumParams ? Self(effect)->params[index] : 0.0f;
}

intptr Display(FakeEffect* self, int32 index, void* ptr) {
    char text[64];
    if (index == 0) {
        const double gain = 2.0 * self->params[0];
        if (gain <= 0.0)
            std::snprintf(text, sizeof text, "-inf");
        else
            std::snprintf(text, sizeof text, "%.2f", 20.0 * std::log10(gain));
    } else if (index == 1) {
        std::snprintf(text, sizeof text, "%.0f%%", 100.0 * self->params[1]);
    } else {
        std::snprintf(text, sizeof text, "t%.1f p%.0f l%ld m%d", self->tempo, self->samplePos,
                      static_cast<long>(self->processLevel), self->midiEvents);
    }
    CopyText(ptr, text);
    return 1;
}

intptr GetChunk(FakeEffect* self, void* ptr) {
    self->chunk[0] = kChunkMarker;
    for (int i = 0; i < kNumParams; ++i)
        self->chunk[1 + i] = self->params[i];
    *static_cast<void**>(ptr) = self->chunk;
    return sizeof self->chunk;
}

intptr SetChunk(FakeEffect* self, intptr size, const void* ptr) {
    if (ptr == nullptr || size < static_cast<intptr>(sizeof(float))) return 0;
    float values[1 + kNumParams];
    const size_t count = static_cast<size_t>(size) / sizeof(float) < 1 + kNumParams
                             ? static_cast<size_t>(size) / sizeof(float)
                             : 1 + kNumParams;
    std::memcpy(values, ptr, count * sizeof(float));
    if (values[0] != kChunkMarker) return 0;
    for (size_t i = 1; i < count; ++i)
        self->params[i - 1] = values[i];
    return 1;
}

void EditorIdle(FakeEffect* self) {
    // What an editor does when the user drags the gain knob.
    AEffect* e = &self->effect;
    self->host(e, audioMasterBeginEdit, 0, 0, nullptr, 0.0f);
    self->params[0] = 0.25f;
    self->host(e, audioMasterAutomate, 0, 0, nullptr, 0.25f);
    self->host(e, audioMasterEndEdit, 0, 0, nullptr, 0.0f);
    self->host(e, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
}

intptr VST_CALL Dispatcher(AEffect* effect, int32 opcode, int32 index, intptr value, void* ptr,
                           float opt) {
    FakeEffect* self = Self(effect);
    if (self == nullptr) return 0;
    switch (opcode) {
    case effClose:
        delete self;
        return 1;
    case effGetParamLabel:
        CopyText(ptr, index == 0 ? "dB" : "");
        return 1;
    case effGetParamDisplay:
        return Display(self, index, ptr);
    case effGetParamName:
        CopyText(ptr, index == 0 ? "Gain" : index == 1 ? "MixAmountOfTheDryPath" : "Echo");
        return 1;
    case effEditGetRect:
        *static_cast<ERect**>(ptr) = &self->rect;
        return 1;
    case effEditOpen:
        return ptr != nullptr ? 1 : 0;
    case effEditIdle:
        EditorIdle(self);
        return 1;
    case effGetChunk:
        return GetChunk(self, ptr);
    case effSetChunk:
        return SetChunk(self, value, ptr);
    case effProcessEvents: {
        const auto* events = static_cast<const VstEvents*>(ptr);
        for (int32 i = 0; i < events->numEvents; ++i)
            if (events->events[i]->type == kVstMidiType) ++self->midiEvents;
        return 1;
    }
    case effCanBeAutomated:
        return index >= 0 && index < 2 ? 1 : 0;
    case effGetEffectName:
        CopyText(ptr, "Fake Gain");
        return 1;
    case effGetVendorString:
        CopyText(ptr, "tmx tests");
        return 1;
    case effGetProductString:
        CopyText(ptr, "Fake Gain Fixture");
        return 1;
    case effGetVendorVersion:
        return 4321;
    case effCanDo:
        if (std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0) return 1;
        return -1;
    case effGetParameterProperties:
        if (index != 1) return 0;
        std::strcpy(static_cast<VstParameterProperties*>(ptr)->label, "Dry/Wet Mix Amount");
        return 1;
    case effGetVstVersion:
        return 2400;
    default:
        return 0;
    }
    (void)opt;
}

#if defined(FAKE_ENTRY_NULL)
constexpr bool kEntryAnswersNull = true;
#else
constexpr bool kEntryAnswersNull = false;
#endif
#if defined(FAKE_BAD_MAGIC)
constexpr bool kBadMagic = true;
#else
constexpr bool kBadMagic = false;
#endif

AEffect* CreateEffect(HostCallback host) {
    if (kEntryAnswersNull) return nullptr;
    // Asked before any AEffect exists, as the real plug-ins do.
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    // A host refuses the bad-magic record and never closes it: static storage,
    // so the refusal leaks nothing.
    static FakeEffect refused;
    auto* self = kBadMagic ? &refused : new (std::nothrow) FakeEffect();
    if (self == nullptr) return nullptr;
    self->host = host;
    AEffect& e = self->effect;
    e.magic = kBadMagic ? FourCC('N', 'o', 'p', 'e') : kEffectMagic;
    e.dispatcher = Dispatcher;
    e.process = ProcessOld;
    e.setParameter = SetParameter;
    e.getParameter = GetParameter;
    e.numPrograms = 1;
    e.numParams = kNumParams;
    e.numInputs = 2;
    e.numOutputs = 2;
    e.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks |
              effFlagsCanDoubleReplacing;
    e.initialDelay = 7;
    e.ioRatio = 1.0f;
    e.object = self;
    e.uniqueID = FourCC('T', 'f', 'k', 'e');
    e.version = 1234;
    e.processReplacing = ProcessFloat;
    e.processDoubleReplacing = ProcessDouble;
    return &e;
}

} // namespace

#if defined(FAKE_MAIN_ONLY)
// Exported under the name "main" only, as some older plug-ins do.
extern "C" __attribute__((visibility("default"))) AEffect* FakeMain(HostCallback host) asm("main");
AEffect* FakeMain(HostCallback host) {
    return CreateEffect(host);
}
#else
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback host) {
    return CreateEffect(host);
}
#endif

/*
 * Tests the adapter that the entry point builds around an effect, driving it the way a host does:
 * through the AEffect record's dispatcher and hooks, and through the VeST functions the effect
 * side calls. Each fixture test gets a new PluginInstance made against a freshly reset FakeHost
 * and left unopened. CountedEffect counts live effects, so TearDown can check that closing the
 * instance deleted the effect. The two plain TESTs build or refuse an instance by hand to cover
 * the entry point and the close path without the fixture.
 */
#include "tests/fixtures/passthrough_effect.h"
#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"
#include "vst/host_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

using namespace vst2;

namespace {

// Raised by every CountedEffect constructor and lowered by its destructor; zero after a test means
// each effect made was also deleted.
int liveEffects = 0;
struct CountedEffect : fixture::TSkarvelEffect {
    CountedEffect() { ++liveEffects; }
    ~CountedEffect() override { --liveEffects; }
};

class Adapter : public ::testing::Test {
  protected:
    // The one-argument PluginInstance constructor only makes the instance: no effOpen or resume is
    // sent, so each test starts from a bare record.
    void SetUp() override {
        plugin.emplace(FakeHost::Fresh());
        record = plugin->record;
        ASSERT_NE(record, nullptr);
        adapter = plugin->adapter;
    }
    // The count is checked only after the reset, because the PluginInstance destructor is what
    // dispatches effClose; before it the count still reads 1.
    void TearDown() override {
        plugin.reset(); // closes the instance, which deletes the effect
        EXPECT_EQ(liveEffects, 0);
    }
    intptr Dispatch(int32 opcode, int32 index = 0, intptr value = 0, void* ptr = nullptr,
                    float opt = 0.0f) {
        return plugin->Dispatch(opcode, index, value, ptr, opt);
    }
    fixture::TSkarvelEffect& Effect() { return *plugin->effect; }
    // The buffer holds the VstEvents header plus one pointer per event, so `events` can take all
    // of them; an empty list sends numEvents 0. Every send is expected to answer 1.
    void SendMidi(std::initializer_list<VstEvent*> events) {
        std::vector<char> storage(sizeof(VstEvents) + events.size() * sizeof(VstEvent*));
        auto* list = reinterpret_cast<VstEvents*>(storage.data());
        list->numEvents = static_cast<int32>(events.size());
        int i = 0;
        for (VstEvent* e : events)
            list->events[i++] = e;
        EXPECT_EQ(Dispatch(effProcessEvents, 0, 0, list), 1);
    }

    // Held in an optional so SetUp can make it from FakeHost::Fresh() and TearDown can destroy it
    // at a chosen point.
    std::optional<tmxtest::PluginInstance<CountedEffect>> plugin;
    AEffect* record = nullptr;
    CVeST* adapter = nullptr;
};

// Bytes are cast to char, so a status of 144 is stored as its byte pattern and is expected to come
// back as 144 from VeSTReceiveMidi.
VstMidiEvent Note(int32 delta, int status, int data1, int data2) {
    VstMidiEvent e{};
    e.type = kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = delta;
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    return e;
}

} // namespace

// With a host that answers 0 for its version, no record is returned and no effect is ever
// constructed; VeSTCreate with null arguments also returns null.
TEST(EntryPoint, HostWithoutVersionGetsNothing) {
    FakeHost::Reset();
    FakeHost::Get().versionAnswer = 0;
    EXPECT_EQ(VeSTPluginEntry<CountedEffect>(FakeHost::Callback), nullptr);
    EXPECT_EQ(liveEffects, 0);
    EXPECT_EQ(VeSTCreate(nullptr, nullptr, FakeHost::Callback, 1, 0), nullptr);
}

TEST_F(Adapter, DescribesTheEffect) {
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->numParams, 2);
    EXPECT_EQ(record->numPrograms, 1);
    EXPECT_EQ(record->uniqueID, FourCC('T', 'P', 'A', 'S'));
    EXPECT_EQ(record->flags, 4145); // editor, replacing, chunks, double replacing
    EXPECT_EQ(Effect().adapter, adapter);
    EXPECT_EQ(Dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(Dispatch(effGetVendorVersion), 1000);
    EXPECT_EQ(Dispatch(effCanBeAutomated, 0), 1);
}

// Each buffer is first filled with 0x5A, so a write past the terminator shows up as a changed byte
// one past the expected text. The effect name case expects a 31-character cut, and an unknown
// parameter index gives an empty string.
TEST_F(Adapter, TextsNeverExceedTheDocumentedSizes) {
    const struct {
        int32 opcode;
        int32 index;
        const char* expected;
    } cases[] = {
        {effGetParamName, 0, "Threshold Level"},
        {effGetParamLabel, 0, "dB"},
        {effGetParamDisplay, 0, "-20.00"},
        {effGetParamDisplay, 1, "SMPTE ITU"},
        {effGetEffectName, 0, "Pass Through Test Effect With A"},
        {effGetVendorString, 0, "TMX Test Vendor"},
        {effGetProductString, 0, "TMX Test"},
        {effGetProgramName, 0, "Default"},
        {effGetParamName, 7, ""},
    };
    for (const auto& c : cases) {
        char buffer[128];
        std::memset(buffer, 0x5A, sizeof buffer);
        Dispatch(c.opcode, c.index, 0, buffer);
        EXPECT_STREQ(buffer, c.expected) << c.opcode;
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], 0x5A) << "wrote past the text";
    }
    VstParameterProperties properties;
    EXPECT_EQ(Dispatch(effGetParameterProperties, 0, 0, &properties), 1);
    EXPECT_STREQ(properties.label, "Threshold Level");
    EXPECT_EQ(properties.flags, kVstParameterUsesFloatStep); // -40..0 in steps of 1
    // The steps are normalised: one unit of the 40-unit range is 1/40 = 0.025, and ten units give
    // 0.25.
    EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f / 40.0f);
    EXPECT_FLOAT_EQ(properties.smallStepFloat, 1.0f / 40.0f);
    EXPECT_FLOAT_EQ(properties.largeStepFloat, 10.0f / 40.0f);
    EXPECT_EQ(properties.minInteger, 0);
    EXPECT_EQ(properties.maxInteger, 0);
    EXPECT_EQ(Dispatch(effGetParameterProperties, 1, 0, &properties), 1);
    EXPECT_EQ(properties.flags, kVstParameterIsSwitch | kVstParameterUsesFloatStep);
    EXPECT_FLOAT_EQ(properties.stepFloat, 1.0f);
    EXPECT_EQ(Dispatch(effGetParameterProperties, 9, 0, &properties), 0);
    // Null text pointers are answered without a write.
    EXPECT_EQ(Dispatch(effGetParamName, 0, 0, nullptr), 0);
    EXPECT_EQ(Dispatch(effGetEffectName, 0, 0, nullptr), 0);
}

// The indexed program name is refused with 0 and the host's buffer is left as it was.
TEST_F(Adapter, ProgramNames) {
    char name[] = "Mastering bus";
    Dispatch(effSetProgramName, 0, 0, name);
    char buffer[64] = {};
    Dispatch(effGetProgramName, 0, 0, buffer);
    EXPECT_STREQ(buffer, "Mastering bus");
    char untouched[8] = "keep";
    EXPECT_EQ(Dispatch(effGetProgramNameIndexed, 0, 0, untouched), 0);
    EXPECT_STREQ(untouched, "keep");
}

// 0.25 maps to -40 + 0.25 × 40 = -30. A NaN value and the out-of-range indexes 5 and -1 change
// nothing. A slider at 30, beyond the range, reads back as 1.0, and a cleared getParameter
// callback reads 0.
TEST_F(Adapter, ParametersThroughTheRecord) {
    record->setParameter(record, 0, 0.25f);
    EXPECT_EQ(Effect().sliders[1], -30.0);
    EXPECT_FLOAT_EQ(record->getParameter(record, 0), 0.25f);
    record->setParameter(record, 0, std::nanf(""));
    record->setParameter(record, 5, 0.5f);
    record->setParameter(record, -1, 0.5f);
    EXPECT_EQ(Effect().sliders[1], -30.0);
    EXPECT_EQ(record->getParameter(record, 5), 0.0f);
    Effect().sliders[1] = 30.0; // beyond the range, as an editor may leave it
    EXPECT_EQ(record->getParameter(record, 0), 1.0f);
    adapter->callbacks.getParameter = nullptr;
    EXPECT_EQ(record->getParameter(record, 0), 0.0f);
}

// Only the exact spelling is answered; a different case, a different text, an empty text or a null
// pointer gets -1. Bit 256 of the flags is the one VeSTIsSynth sets in HostServices.
TEST_F(Adapter, CanDo) {
    EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent")), 4401);
    EXPECT_EQ(record->flags & 256, 0);
    for (const char* text : {"receiveVstEvents", "receivevstmidievent", ""})
        EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>(text)), -1) << text;
    EXPECT_EQ(Dispatch(effCanDo, 0, 0, nullptr), -1);
    // Resume never asks the host for MIDI.
    Dispatch(effMainsChanged, 0, 1);
    for (int32 opcode : FakeHost::Get().opcodes)
        EXPECT_NE(opcode, audioMasterWantMidi);
}

// A list mixing MIDI, sysex and a null entry stores only the two MIDI events. A read from an empty
// ring answers 0 and zeroes status. After 1000 notes the reader is expected to see nothing, so the
// writer has come round to the reader's position; the 1001st note, with delta 1000, is then the
// only one readable.
TEST_F(Adapter, MidiRingKeepsOrderAndOverwritesWhenFull) {
    int32 delta, status, data1, data2;
    SendMidi({});
    EXPECT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 0);

    VstMidiEvent first = Note(3, 144, 60, 100), second = Note(9, 128, 60, 0);
    VstMidiSysexEvent sysex{};
    sysex.type = kVstSysExType;
    SendMidi({reinterpret_cast<VstEvent*>(&first), reinterpret_cast<VstEvent*>(&sysex),
              reinterpret_cast<VstEvent*>(&second), nullptr});
    EXPECT_EQ(adapter->midiWriteIndex, 2);
    ASSERT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 1);
    EXPECT_EQ(std::vector<int32>({delta, status, data1, data2}),
              std::vector<int32>({3, 144, 60, 100}));
    ASSERT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 1);
    EXPECT_EQ(status, 128);
    EXPECT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 0);
    EXPECT_EQ(status, 0);

    std::vector<VstMidiEvent> notes;
    for (int i = 0; i < 1001; ++i)
        notes.push_back(Note(i, 144, i % 128, 1));
    std::vector<VstEvent*> first1000;
    for (int i = 0; i < 1000; ++i)
        first1000.push_back(reinterpret_cast<VstEvent*>(&notes[i]));
    std::vector<char> storage(sizeof(VstEvents) + 1000 * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = 1000;
    std::memcpy(list->events, first1000.data(), 1000 * sizeof(VstEvent*));
    Dispatch(effProcessEvents, 0, 0, list);
    EXPECT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 0); // reads as empty
    SendMidi({reinterpret_cast<VstEvent*>(&notes[1000])});
    ASSERT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 1);
    EXPECT_EQ(delta, 1000);
    EXPECT_EQ(VeSTReceiveMidi(adapter, &delta, &status, &data1, &data2), 0);
}

// Without a host time record, every reader answers 0 and VeSTGetTimeSignature leaves its outputs
// as they were (tempo stays -1). With one, values pass straight through, and lastTimeMask records
// the mask the adapter asked the host for. Null output pointers are accepted.
TEST_F(Adapter, TimeInfoWithAndWithoutAHostAnswer) {
    double tempo = -1, numerator = -1, denominator = -1;
    EXPECT_EQ(VeSTGetTempo(adapter), 0.0);
    EXPECT_EQ(VeSTGetPpqPos(adapter), 0.0);
    EXPECT_EQ(VeSTGetBarStartPos(adapter), 0.0);
    EXPECT_EQ(VeSTIsPlaying(adapter), 0);
    EXPECT_EQ(VeSTIsRecording(adapter), 0);
    EXPECT_EQ(VeSTGetTimeSignature(adapter, &tempo, &numerator, &denominator), 0);
    EXPECT_EQ(tempo, -1.0);

    VstTimeInfo info{};
    info.tempo = 128.0;
    info.ppqPos = 17.5;
    info.barStartPos = 16.0;
    info.timeSigNumerator = 7;
    info.timeSigDenominator = 8;
    info.flags = kVstTransportPlaying | kVstTransportRecording;
    FakeHost::Get().timeInfo = &info;
    EXPECT_EQ(VeSTGetTempo(adapter), 128.0);
    EXPECT_EQ(FakeHost::Get().lastTimeMask, 1024);
    EXPECT_EQ(VeSTGetPpqPos(adapter), 17.5);
    EXPECT_EQ(VeSTGetBarStartPos(adapter), 16.0);
    EXPECT_EQ(VeSTIsPlaying(adapter), 1);
    EXPECT_EQ(VeSTIsRecording(adapter), 1);
    EXPECT_EQ(VeSTGetTimeSignature(adapter, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(FakeHost::Get().lastTimeMask, 9216);
    EXPECT_EQ(VeSTGetTimeSignature(adapter, &tempo, &numerator, &denominator), 1);
    EXPECT_EQ(numerator, 7.0);
    EXPECT_EQ(denominator, 8.0);
}

// The defaults are 44100 and 1024. A NaN rate, a negative rate and a negative block size are
// ignored, so the last valid 48000 and 512 stay. Status 400 is sent as 144, the low eight bits of
// 400 (0x190 → 0x90). A host events answer of 2 makes the send report failure.
TEST_F(Adapter, HostServices) {
    EXPECT_EQ(VeSTGetSampleRate(adapter), 44100.0f);
    EXPECT_EQ(VeSTGetBlockSize(adapter), 1024);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effSetSampleRate, 0, 0, nullptr, std::nanf(""));
    Dispatch(effSetSampleRate, 0, 0, nullptr, -1.0f);
    Dispatch(effSetBlockSize, 0, 512);
    Dispatch(effSetBlockSize, 0, -4);
    EXPECT_EQ(VeSTGetSampleRate(adapter), 48000.0f);
    EXPECT_EQ(VeSTGetBlockSize(adapter), 512);

    EXPECT_TRUE(VeSTSendMidi(adapter, 5, 400, 60, 100));
    ASSERT_EQ(FakeHost::Get().sentMidi.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(FakeHost::Get().sentMidi[0].midiData[0]), 144);
    FakeHost::Get().eventsAnswer = 2;
    EXPECT_FALSE(VeSTSendMidi(adapter, 5, 144, 60, 100));

    // With the host answering 0 for its version, VeSTGetMasterVersion is still expected to report
    // 1.
    FakeHost::Get().versionAnswer = 0;
    EXPECT_EQ(VeSTGetMasterVersion(adapter), 1);
    EXPECT_EQ(VeSTSetInitialDelay(adapter, 64), 1);
    EXPECT_EQ(record->initialDelay, 64);
    VeSTIsSynth(adapter, true);
    EXPECT_EQ(record->flags & 256, 256);

    // A null adapter is answered without doing anything.
    int32 place = 77;
    EXPECT_EQ(VeSTReceiveMidi(nullptr, &place, &place, &place, &place), 0);
    EXPECT_EQ(place, 77);
    EXPECT_EQ(VeSTGetTempo(nullptr), 0.0);
    EXPECT_FALSE(VeSTSendMidi(nullptr, 0, 1, 2, 3));
    EXPECT_EQ(VeSTGetNumInputs(nullptr), 0);
    EXPECT_EQ(VeSTGetEffect(nullptr), nullptr);
}

// effSetChunk answers with the size it was given, even 3 or -5. With getChunk cleared, the answer
// is 0 and the pointer slot keeps its sentinel, which is only compared and never read through.
TEST_F(Adapter, ChunksThroughTheDispatcher) {
    Effect().sliders[1] = -7.0;
    void* data = nullptr;
    const intptr size = Dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 260);
    std::vector<char> saved(static_cast<char*>(data), static_cast<char*>(data) + size);
    Effect().sliders[1] = 0.0;
    EXPECT_EQ(Dispatch(effSetChunk, 1, 260, saved.data()), 260);
    EXPECT_EQ(Effect().sliders[1], -7.0);
    EXPECT_EQ(Dispatch(effSetChunk, 0, 3, saved.data()), 3);
    EXPECT_EQ(Dispatch(effSetChunk, 0, -5, saved.data()), -5);
    EXPECT_EQ(Dispatch(effGetChunk, 0, 0, nullptr), 0);
    adapter->callbacks.getChunk = nullptr;
    data = reinterpret_cast<void*>(0x99);
    EXPECT_EQ(Dispatch(effGetChunk, 0, 0, &data), 0);
    EXPECT_EQ(data, reinterpret_cast<void*>(0x99));
}

// A mouse press raises redrawRate to 30, but only from a lower rate: a move at 60 leaves it at 60.
// Release with every bit set clears the buttons to 0.
TEST_F(Adapter, MouseEntriesTranslateButtonsAndRaiseTheRate) {
    TSkarvel& effect = Effect();
    CallbackMouseDown(adapter, 10, 20, 0x02 | 0x10);
    EXPECT_EQ(effect.mouseButtons, 9.0);
    EXPECT_EQ(effect.redrawRate, 30.0);
    CallbackMouseMove(adapter, 11, 21, 0);
    EXPECT_EQ(effect.mouseButtons, 9.0);
    EXPECT_EQ(effect.mouseX, 11.0);
    CallbackMouseUp(adapter, 12, 22, 0xFF);
    EXPECT_EQ(effect.mouseButtons, 0.0);
    effect.redrawRate = 60.0;
    CallbackMouseMove(adapter, 0, 0, 0);
    EXPECT_EQ(effect.redrawRate, 60.0);

    const struct {
        int32 kit;
        double script;
    } cases[] = {{0x02, 1},
                 {0x08, 2},
                 {0x20, 4},
                 {0x10, 8},
                 {0x40, 16},
                 {0x04, 64},
                 {0x01 | 0x80 | 0x100, 0},
                 {0x7E, 95}};
    // Button bits map to values as in the table: 0x7E combines 0x02, 0x04, 0x08, 0x10, 0x20 and
    // 0x40, so 1 + 64 + 2 + 8 + 4 + 16 = 95. Bits 0x01, 0x80 and 0x100 contribute nothing.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateMouseButtons(c.kit), c.script) << c.kit;
}

// effEditGetRect answers 0 when given no slot for the rectangle, and 1 with a rectangle whose
// right edge is 200 and bottom 100 when given one.
TEST_F(Adapter, KeysAndUnknownOpcodesChangeNothing) {
    EXPECT_EQ(Dispatch(effEditKeyDown, 'a', 0, nullptr, 1.0f), 0); // editor not open
    EXPECT_EQ(Dispatch(9999), 0);
    EXPECT_EQ(Dispatch(effGetPlugCategory), 0);
    EXPECT_EQ(Dispatch(effGetTailSize), 0);
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, nullptr), 0);
    ERect* rect = nullptr;
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 200);
    EXPECT_EQ(rect->bottom, 100);
}

// Without the fixture, close must be dispatched by hand. Opening and resuming run the init hook
// once and the slider hook once, and effClose answers 1 and deletes the effect.
TEST(AdapterLifecycle, HooksRunThroughTheTableAndDestroyFreesTheEffect) {
    FakeHost::Reset();
    AEffect* record = VeSTPluginEntry<CountedEffect>(FakeHost::Callback);
    ASSERT_NE(record, nullptr);
    auto* effect = static_cast<fixture::TSkarvelEffect*>(
        VeSTGetEffect(static_cast<CVeST*>(static_cast<AudioEffect*>(record->object))));
    record->dispatcher(record, effOpen, 0, 0, nullptr, 0.0f);
    record->dispatcher(record, effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(effect->initCalls, 1);
    EXPECT_EQ(effect->sliderCalls, 1);
    EXPECT_EQ(liveEffects, 1);
    EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(liveEffects, 0);
}

// Dispatcher helpers of LoadedPlugin against the fake plug-in.
#include "loaded_plugin.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tmx::host {
namespace {

// Each test gets a freshly loaded fake with its default parameters and empty host records.
class HostDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        plugin = LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
        ASSERT_NE(plugin, nullptr) << error;
    }
    std::unique_ptr<LoadedPlugin> plugin;
};

TEST_F(HostDispatch, Names) {
    // Text helpers return the plug-in's answer, the text, how many bytes it wrote and whether a
    // terminator was among them.
    const TextAnswer name = plugin->EffectName();
    EXPECT_EQ(name.text, "Fake Gain");
    EXPECT_EQ(name.bytesWritten, 10); // text and terminator, nothing more
    EXPECT_TRUE(name.terminated);
    EXPECT_EQ(plugin->VendorString().text, "tmx tests");
    EXPECT_EQ(plugin->ProductString().text, "Fake Gain Fixture");
    EXPECT_EQ(plugin->VendorVersion(), 4321);
    // VstVersion is the fake's answer to effGetVstVersion, unrelated to the host's own version.
    EXPECT_EQ(plugin->VstVersion(), 2400);
}

TEST_F(HostDispatch, ParameterTextsShowHowManyBytesWereWritten) {
    const TextAnswer gain = plugin->ParamName(0);
    EXPECT_EQ(gain.text, "Gain");
    EXPECT_EQ(gain.bytesWritten, 5);
    const TextAnswer mix = plugin->ParamName(1);
    // The fake writes 21 characters plus a terminator, 22 bytes, past kParamNameLen. The helper
    // reports the real count instead of cutting it.
    EXPECT_EQ(mix.text, "MixAmountOfTheDryPath");
    EXPECT_EQ(mix.bytesWritten, 22);
    EXPECT_GT(mix.bytesWritten, vst2::kParamNameLen);
    EXPECT_EQ(plugin->ParamLabel(0).text, "dB");
    // The default gain of 0.5 gives 2 * 0.5 = 1.0, and 20 * log10(1.0) = 0.00 dB.
    EXPECT_EQ(plugin->ParamDisplay(0).text, "0.00");
    // An empty label still writes its terminator, which is 1 byte.
    const TextAnswer empty = plugin->ParamLabel(1);
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.bytesWritten, 1);
    EXPECT_TRUE(empty.terminated);
}

TEST_F(HostDispatch, UnansweredTextWritesNothing) {
    // The fake has no case for this opcode and answers 0 from its default branch without touching
    // the buffer.
    const TextAnswer program = plugin->ProgramName(); // the fake answers 0 here
    EXPECT_EQ(program.answer, 0);
    EXPECT_EQ(program.bytesWritten, 0);
    EXPECT_FALSE(program.terminated);
    EXPECT_EQ(program.text, "");
}

TEST_F(HostDispatch, ParameterPropertiesAndLongNames) {
    // The fake answers effGetParameterProperties only for index 1, so index 0 gives no value.
    EXPECT_FALSE(plugin->ParamProperties(0).has_value());
    const auto mix = plugin->ParamProperties(1);
    ASSERT_TRUE(mix.has_value());
    EXPECT_STREQ(mix->label, "Dry/Wet Mix Amount");
    // With no properties, the long name falls back to the short name. With properties, it uses
    // their label.
    EXPECT_EQ(plugin->ParamLongName(0), "Gain");
    EXPECT_EQ(plugin->ParamLongName(1), "Dry/Wet Mix Amount");
    // effCanBeAutomated answers 1 only for indices 0 and 1, so the Echo parameter is not
    // automatable.
    EXPECT_TRUE(plugin->CanBeAutomated(0));
    EXPECT_FALSE(plugin->CanBeAutomated(2));
}

TEST_F(HostDispatch, GetAndSetParameter) {
    EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.5f);
    plugin->SetParameter(0, 0.25f);
    EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.25f);
    // A value of 0.25 gives a gain of 0.5, and 20 * log10(0.5) ≈ -6.02.
    EXPECT_EQ(plugin->ParamDisplay(0).text, "-6.02");
}

TEST_F(HostDispatch, ChunkRoundTrip) {
    plugin->SetParameter(0, 0.3f);
    plugin->SetParameter(1, 0.7f);
    // The fake's chunk is the marker followed by the three parameters: 4 floats, 16 bytes.
    // pointerSet shows the fake wrote the chunk pointer back.
    const ChunkAnswer saved = plugin->GetChunk();
    ASSERT_TRUE(saved.pointerSet);
    ASSERT_EQ(saved.answer, 16);
    ASSERT_EQ(saved.bytes.size(), 16u);
    float marker = 0.0f;
    std::memcpy(&marker, saved.bytes.data(), sizeof marker);
    EXPECT_EQ(marker, -1000.0f);

    plugin->SetParameter(0, 0.9f);
    plugin->SetParameter(1, 0.1f);
    // The restored chunk resets all three parameters, undoing the two changes above.
    EXPECT_EQ(plugin->SetChunk(saved.bytes), 1);
    EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.3f);
    EXPECT_FLOAT_EQ(plugin->GetParameter(1), 0.7f);
}

TEST_F(HostDispatch, ChunkWithoutMarkerIsRefused) {
    // All-zero bytes lack the marker in front, and an empty chunk is smaller than one float. Both
    // answer 0, and the gain keeps its default 0.5.
    std::vector<uint8_t> junk(16, 0);
    EXPECT_EQ(plugin->SetChunk(junk), 0);
    EXPECT_EQ(plugin->SetChunk({}), 0);
    EXPECT_FLOAT_EQ(plugin->GetParameter(0), 0.5f);
}

TEST_F(HostDispatch, CanDo) {
    // The fake answers 1 only for this exact string and -1 for any other.
    EXPECT_EQ(plugin->CanDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(plugin->CanDo("sendVstMidiEvent"), -1);
}

// The events are zeroed, type field included, yet the echo must show m3. The fake counts only
// events of MIDI type, so ProcessEvents has to deliver all three marked as MIDI. An empty list
// still answers 1 and adds nothing.
TEST_F(HostDispatch, ProcessEventsDeliversEveryEvent) {
    std::vector<vst2::VstMidiEvent> events(3);
    for (int i = 0; i < 3; ++i) {
        std::memset(&events[static_cast<size_t>(i)], 0, sizeof(vst2::VstMidiEvent));
        events[static_cast<size_t>(i)].deltaFrames = i;
        events[static_cast<size_t>(i)].midiData[0] = static_cast<char>(0x90);
        events[static_cast<size_t>(i)].midiData[1] = static_cast<char>(60 + i);
        events[static_cast<size_t>(i)].midiData[2] = 100;
    }
    EXPECT_EQ(plugin->ProcessEvents(events), 1);
    EXPECT_EQ(plugin->ProcessEvents({}), 1);
    PlanarBuffer<float> in(2, 8), out(2, 8);
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, 8));
    const std::string echo = plugin->ParamDisplay(2).text;
    EXPECT_NE(echo.find(" m3"), std::string::npos) << echo;
}

TEST_F(HostDispatch, EditorCallsAndWhatTheEditorReports) {
    // The fake's rect {0, 0, 200, 300} reads as top, left, bottom, right.
    const auto rect = plugin->EditorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 200);
    EXPECT_EQ(rect->right, 300);
    // The fake's effEditOpen answers 1 only for a non-null parent pointer, and the helper turns
    // that into a bool.
    EXPECT_FALSE(plugin->EditorOpen(nullptr));
    int fakeWindow = 0;
    EXPECT_TRUE(plugin->EditorOpen(&fakeWindow));
    // Each idle makes the fake act like a knob drag: begin edit, automate parameter 0 to 0.25, end
    // edit, then update display. The host records all of these.
    plugin->EditorIdle();
    plugin->EditorClose();

    const auto automations = plugin->Host().Automations();
    ASSERT_EQ(automations.size(), 1u);
    EXPECT_EQ(automations[0].index, 0);
    EXPECT_FLOAT_EQ(automations[0].value, 0.25f);
    const auto edits = plugin->Host().Edits();
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_TRUE(edits[0].begin);
    EXPECT_FALSE(edits[1].begin);
    EXPECT_EQ(plugin->Host().UpdateDisplayCount(), 1);
    // ClearRecords empties the automation list and resets the display count.
    plugin->Host().ClearRecords();
    EXPECT_TRUE(plugin->Host().Automations().empty());
    EXPECT_EQ(plugin->Host().UpdateDisplayCount(), 0);
}

} // namespace
} // namespace tmx::host

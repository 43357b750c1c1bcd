// What the host callback answers, without any plug-in.
#include "host_callback.h"
#include "host_context.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tmx::host {
namespace {

// Calls the host's answer directly with a null effect and a value of 0, the way a plug-in asks
// before its AEffect exists.
vst2::intptr Ask(HostContext& host, vst2::int32 opcode, void* ptr = nullptr, vst2::int32 index = 0,
                 float opt = 0.0f) {
    return host.Answer(nullptr, opcode, index, 0, ptr, opt);
}

TEST(HostContext, AnswersVersionRateBlockAndLevel) {
    HostContext host;
    EXPECT_EQ(Ask(host, vst2::audioMasterVersion), 2400);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetSampleRate), 44100);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetBlockSize), 512);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetCurrentProcessLevel), kProcessLevelUser);
    // Config changes are seen by the next answer. A version of 0 is what makes the fake's entry
    // point answer null.
    host.Config().vstVersion = 0;
    host.Config().sampleRate = 96000.0;
    host.Config().blockSize = 64;
    EXPECT_EQ(Ask(host, vst2::audioMasterVersion), 0);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetSampleRate), 96000);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetBlockSize), 64);
}

TEST(HostContext, TimeInfoIsNullUntilSet) {
    HostContext host;
    // The GetTime answer is a pointer to a VstTimeInfo carried as an intptr, and it is 0 until
    // time info is set.
    EXPECT_EQ(Ask(host, vst2::audioMasterGetTime), 0);
    vst2::VstTimeInfo time{};
    time.tempo = 100.0;
    host.SetTimeInfo(time);
    const auto* answered =
        reinterpret_cast<const vst2::VstTimeInfo*>(Ask(host, vst2::audioMasterGetTime));
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->tempo, 100.0);
    host.ClearTimeInfo();
    EXPECT_EQ(Ask(host, vst2::audioMasterGetTime), 0);
}

TEST(HostContext, VendorAndProductStrings) {
    HostContext host;
    char text[80];
    // Filling with 'x' first means the string comparison passes only if the host also wrote the
    // terminator.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(Ask(host, vst2::audioMasterGetVendorString, text), 1);
    EXPECT_STREQ(text, "tmx");
    EXPECT_EQ(Ask(host, vst2::audioMasterGetProductString, text), 1);
    EXPECT_STREQ(text, "vsthost");
    EXPECT_EQ(Ask(host, vst2::audioMasterGetVendorVersion), 1);
    host.Config().vendor = std::string(100, 'v'); // cut to the documented 64 bytes
    std::memset(text, 'x', sizeof text);
    Ask(host, vst2::audioMasterGetVendorString, text);
    // 63 characters plus the terminator fill the 64 bytes.
    EXPECT_EQ(std::strlen(text), 63u);
    // A null pointer is not written to, yet the answer is still 1.
    EXPECT_EQ(Ask(host, vst2::audioMasterGetVendorString, nullptr), 1); // no crash
}

TEST(HostContext, EverythingElseAnswersZero) {
    HostContext host;
    // Each of these opcodes answers 0, including values outside the named set and the negative
    // one.
    for (vst2::int32 opcode : {2, 3, 6, 8, 9, 13, 38, 99, -1})
        EXPECT_EQ(Ask(host, opcode), 0) << opcode;
}

// Each call is counted, and all five here carry a null effect. Begin and end edit each add one
// Edits entry with a begin flag, automate records index and value, and update display is only
// counted.
TEST(HostContext, RecordsCallsAutomationAndEdits) {
    HostContext host;
    Ask(host, vst2::audioMasterBeginEdit, nullptr, 3);
    Ask(host, vst2::audioMasterAutomate, nullptr, 3, 0.75f);
    Ask(host, vst2::audioMasterEndEdit, nullptr, 3);
    Ask(host, vst2::audioMasterUpdateDisplay);
    Ask(host, vst2::audioMasterUpdateDisplay);
    EXPECT_EQ(host.UpdateDisplayCount(), 2);
    EXPECT_EQ(host.CallCount(vst2::audioMasterAutomate), 1);
    EXPECT_EQ(host.NullEffectCalls(), 5);
    ASSERT_EQ(host.Automations().size(), 1u);
    EXPECT_EQ(host.Automations()[0].index, 3);
    EXPECT_FLOAT_EQ(host.Automations()[0].value, 0.75f);
    ASSERT_EQ(host.Edits().size(), 2u);
    EXPECT_EQ(host.Edits()[0].index, 3);
    EXPECT_TRUE(host.Edits()[0].begin);
    EXPECT_FALSE(host.Edits()[1].begin);
}

// HostCallback picks a context from a registered effect first, then the active EntryScope, and
// otherwise answers as a bare host.
TEST(HostCallback, RoutesByEffectThenByEntryScope) {
    HostContext first, second;
    first.Config().blockSize = 111;
    second.Config().blockSize = 222;
    vst2::AEffect effect{};
    // Nobody known: a bare host's answers.
    EXPECT_EQ(HostCallback(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    // An effect that was never registered gets the bare host's 0 for block size.
    EXPECT_EQ(HostCallback(&effect, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 0);
    {
        // Inside the scope, both a null effect and an unregistered effect reach first (111).
        EntryScope scope(&first);
        EXPECT_EQ(HostCallback(nullptr, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 111);
        EXPECT_EQ(HostCallback(&effect, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 111);
        // Registration takes priority over the scope, so the effect now reaches second (222).
        RegisterEffect(&effect, &second);
        EXPECT_EQ(HostCallback(&effect, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 222);
    }
    // The registration outlives the scope, while null-effect calls fall back to the bare host once
    // the scope ends.
    EXPECT_EQ(HostCallback(&effect, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 222);
    EXPECT_EQ(HostCallback(nullptr, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 0);
    // After unregistering, the effect reaches no context and gets 0.
    UnregisterEffect(&effect);
    EXPECT_EQ(HostCallback(&effect, vst2::audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 0);
}

} // namespace
} // namespace tmx::host

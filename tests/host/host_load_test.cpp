// Loading and life cycle of LoadedPlugin against the fake plug-ins.
#include "loaded_plugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace tmx::host {
namespace {

// Default options run the start sequence, so the plug-in comes back already resumed.
TEST(HostLoad, LoadsAndRunsStartSequence) {
    std::string error;
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH, {}, &error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_TRUE(plugin->IsAlive());
    EXPECT_TRUE(plugin->IsResumed());
    EXPECT_EQ(plugin->EntryName(), "VSTPluginMain");
    EXPECT_EQ(plugin->Effect()->magic, vst2::kEffectMagic);
    // The effect's user field points at this instance's own host context.
    EXPECT_EQ(plugin->Effect()->user, &plugin->Host());
    EXPECT_EQ(plugin->NumInputs(), 2);
    EXPECT_EQ(plugin->NumOutputs(), 2);
    EXPECT_EQ(plugin->NumParams(), 3);
    EXPECT_EQ(plugin->NumPrograms(), 1);
    // The ID, version and initial delay are the values the fake's CreateEffect sets.
    EXPECT_EQ(plugin->UniqueId(), vst2::FourCC('T', 'f', 'k', 'e'));
    EXPECT_EQ(plugin->Version(), 1234);
    EXPECT_EQ(plugin->InitialDelay(), 7);
    EXPECT_TRUE(plugin->HasFlag(vst2::effFlagsCanReplacing));
    EXPECT_TRUE(plugin->HasFlag(vst2::effFlagsCanDoubleReplacing));
    EXPECT_TRUE(plugin->HasFlag(vst2::effFlagsProgramChunks));
}

// The fake asks audioMasterVersion with a null effect, before any AEffect exists. That one call
// must still land on this plug-in's host.
TEST(HostLoad, VersionQueryInsideEntryPointReachesThisHost) {
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->Host().CallCount(vst2::audioMasterVersion), 1);
    EXPECT_EQ(plugin->Host().NullEffectCalls(), 1);
}

// When the host reports version 0, the fake's entry point answers null, and the loader reports it
// as such.
TEST(HostLoad, HostVersionZeroMakesEntryPointAnswerNull) {
    LoadOptions options;
    options.host.vstVersion = 0;
    std::string error;
    EXPECT_EQ(LoadPlugin(TMX_PLUGIN_PATH, options, &error), nullptr);
    EXPECT_NE(error.find("answered null"), std::string::npos) << error;
}

TEST(HostLoad, EntryPointAnsweringNullIsAnError) {
    std::string error;
    EXPECT_EQ(LoadPlugin(FAKE_NULL_ENTRY_PATH, {}, &error), nullptr);
    EXPECT_NE(error.find("answered null"), std::string::npos) << error;
}

// With no VSTPluginMain export, the loader falls back to the symbol named main and keeps that
// name.
TEST(HostLoad, FallsBackToMain) {
    std::string error;
    auto plugin = LoadPlugin(FAKE_MAIN_ONLY_PATH, {}, &error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(plugin->EntryName(), "main");
    EXPECT_EQ(plugin->EffectName().text, "Fake Gain");
}

TEST(HostLoad, RefusesRecordWithoutMagic) {
    std::string error;
    // The loader checks the record's magic and refuses the bad-magic variant. The fake keeps that
    // record in static storage, so the refusal leaks nothing.
    EXPECT_EQ(LoadPlugin(FAKE_BAD_MAGIC_PATH, {}, &error), nullptr);
    EXPECT_NE(error.find("magic"), std::string::npos) << error;
}

TEST(HostLoad, LibraryWithoutEntryPointIsAnError) {
    std::string error;
    // This library loads but exports neither entry name.
    EXPECT_EQ(LoadPlugin(FAKE_NO_ENTRY_PATH, {}, &error), nullptr);
    EXPECT_NE(error.find("no entry point"), std::string::npos) << error;
}

TEST(HostLoad, MissingOrInvalidFileIsAnError) {
    std::string error;
    EXPECT_EQ(LoadPlugin("/nonexistent/dir/plugin.so", {}, &error), nullptr);
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;

    // A text file with a .so name fails at the loading step just like a missing path, and both
    // give "cannot load".
    const std::string textFile = ::testing::TempDir() + "host_load_not_elf.so";
    std::ofstream(textFile) << "not a shared object\n";
    error.clear();
    EXPECT_EQ(LoadPlugin(textFile, {}, &error), nullptr);
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    std::remove(textFile.c_str());
    // An empty path must return null without writing through the null error pointer.
    EXPECT_EQ(LoadPlugin("", {}, nullptr), nullptr); // error pointer may be null
}

TEST(HostLoad, StartCanBeDeferred) {
    LoadOptions options;
    // With start off, the plug-in stays suspended until Start. After that, Suspend and Resume
    // switch the state.
    options.start = false;
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH, options);
    ASSERT_NE(plugin, nullptr);
    EXPECT_FALSE(plugin->IsResumed());
    plugin->Start();
    EXPECT_TRUE(plugin->IsResumed());
    plugin->Suspend();
    EXPECT_FALSE(plugin->IsResumed());
    plugin->Resume();
    EXPECT_TRUE(plugin->IsResumed());
}

TEST(HostLoad, ShutdownIsFinalAndRepeatable) {
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH);
    ASSERT_NE(plugin, nullptr);
    plugin->Shutdown();
    EXPECT_FALSE(plugin->IsAlive());
    // A second Shutdown must be harmless. Afterwards every accessor gives a neutral answer: a null
    // effect, zero counts, no bytes written, no chunk pointer and a refused process call.
    plugin->Shutdown();
    EXPECT_EQ(plugin->Effect(), nullptr);
    EXPECT_EQ(plugin->NumParams(), 0);
    EXPECT_EQ(plugin->Dispatch(vst2::effGetVendorVersion), 0);
    EXPECT_EQ(plugin->EffectName().bytesWritten, 0);
    EXPECT_FALSE(plugin->GetChunk().pointerSet);
    PlanarBuffer<float> in(2, 16), out(2, 16);
    EXPECT_FALSE(plugin->ProcessReplacing(in, out, 16));
}

// Each load gets its own HostContext, so the tempos 90 and 140 must not mix, and each host counts
// only its own GetTime call.
TEST(HostLoad, InstancesKeepTheirOwnHostState) {
    auto first = LoadPlugin(TMX_PLUGIN_PATH);
    auto second = LoadPlugin(TMX_PLUGIN_PATH);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    vst2::VstTimeInfo time{};
    time.tempo = 90.0;
    time.flags = vst2::kVstTempoValid;
    first->Host().SetTimeInfo(time);
    time.tempo = 140.0;
    second->Host().SetTimeInfo(time);
    PlanarBuffer<float> in(2, 32), out(2, 32);
    ASSERT_TRUE(first->ProcessReplacing(in, out, 32));
    ASSERT_TRUE(second->ProcessReplacing(in, out, 32));
    // rfind with position 0 is a prefix check on the echoed display.
    EXPECT_EQ(first->ParamDisplay(2).text.rfind("t90.0 ", 0), 0u) << first->ParamDisplay(2).text;
    EXPECT_EQ(second->ParamDisplay(2).text.rfind("t140.0 ", 0), 0u);
    EXPECT_EQ(first->Host().CallCount(vst2::audioMasterGetTime), 1);
    EXPECT_EQ(second->Host().CallCount(vst2::audioMasterGetTime), 1);
}

} // namespace
} // namespace tmx::host

/*
 * Loads the pass-through plug-in at TMX_PLUGIN_PATH and checks it from outside: which symbols its
 * library exports, that six input channels reach six outputs unchanged in the float and double
 * paths and in place, and the fixed answers it gives a host's queries. Each test takes its own
 * instance from Load, which records a load error as a test failure but still returns the null
 * pointer, so every test asserts on it before use.
 */
#include "loaded_plugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace tmx::host;

namespace {

std::unique_ptr<LoadedPlugin> Load() {
    std::string error;
    auto plugin = LoadPlugin(TMX_PLUGIN_PATH, LoadOptions{}, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

} // namespace

TEST(PassThroughPlugin, ExportsOnlyItsEntryPoints) {
    // With RTLD_NODELETE the dlclose at the end leaves the library mapped in the process.
    void* library = dlopen(TMX_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    // The three entry names a host looks up must resolve; the internal symbols listed next must
    // not be visible from outside.
    for (const char* name : {"VSTPluginMain", "main", "MAIN"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    for (const char* name :
         {"_Z17InitCallbackTableP13VeSTCallbacks", "FftEnsureInit", "_Z10VeSTRedrawP5CVeST"})
        EXPECT_EQ(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

TEST(PassThroughPlugin, SixChannelsMapOneToOneInBothPaths) {
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->NumInputs(), 6);
    ASSERT_EQ(plugin->NumOutputs(), 6);
    constexpr int kFrames = 150;
    PlanarBuffer<float> in(6, kFrames), out(6, kFrames);
    PlanarBuffer<double> dIn(6, kFrames), dOut(6, kFrames);
    for (int c = 0; c < 6; ++c)
        for (int j = 0; j < kFrames; ++j) {
            // Each sample encodes its channel and frame, e.g. channel 2 frame 5 holds 2005, so a
            // swapped channel or shifted frame shows as a wrong value; the double path adds 0.25
            // so the fraction must survive too.
            in.Channel(c)[j] = static_cast<float>(c * 1000 + j);
            dIn.Channel(c)[j] = c * 1000 + j + 0.25;
        }
    ASSERT_TRUE(plugin->ProcessReplacing(in, out, kFrames));
    ASSERT_TRUE(plugin->ProcessDoubleReplacing(dIn, dOut, kFrames));
    for (int c = 0; c < 6; ++c)
        for (int j = 0; j < kFrames; j += 7) {
            EXPECT_EQ(out.Channel(c)[j], in.Channel(c)[j]) << c;
            EXPECT_EQ(dOut.Channel(c)[j], dIn.Channel(c)[j]) << c;
        }

    // In place, each output on the next channel's input buffer: every input
    // is read before the output written over it.
    float* inputs[6];
    float* outputs[6];
    for (int c = 0; c < 6; ++c) {
        inputs[c] = in.Channel(c);
        // Output c aliases input c + 1, wrapping 5 to 0, so the plug-in must read each input
        // before writing the output laid over it.
        outputs[c] = in.Channel((c + 1) % 6);
    }
    ASSERT_TRUE(plugin->ProcessReplacing(inputs, outputs, kFrames));
    for (int c = 0; c < 6; ++c)
        for (int j = 0; j < kFrames; j += 7)
            EXPECT_EQ(in.Channel((c + 1) % 6)[j], static_cast<float>(c * 1000 + j)) << c;
}

TEST(PassThroughPlugin, AnswersAHostAsDocumented) {
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    // Flags and capability replies are compared exactly, so any change to what the plug-in answers
    // a host shows here.
    EXPECT_EQ(plugin->Flags(), 4145);
    EXPECT_EQ(plugin->CanDo("receiveVstMidiEvent"), 4401);
    EXPECT_EQ(plugin->CanDo("sendVstEvents"), -1);
    const TextAnswer name = plugin->ParamName(0);
    EXPECT_EQ(name.text, "Threshold Level");
    // The short name must fit the VST2 parameter name length.
    EXPECT_LE(name.bytesWritten, vst2::kParamNameLen);
    EXPECT_EQ(plugin->ParamLongName(0), "Threshold Level");
    const ChunkAnswer chunk = plugin->GetChunk(false);
    // The chunk's answer is compared exactly.
    EXPECT_EQ(chunk.answer, 260);
}

// A foreign plug-in through the host: ZamCompX2 from Debian's zam-plugins.
// Skipped when the package is not installed.
#include "level_meter.h"
#include "loaded_plugin.h"
#include "test_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tmx::host {
namespace {

// Answers the first of three fixed install paths that exists, or null when none does, which the
// test turns into a skip rather than a failure.
const char* FindZamCompX2() {
    for (const char* path : {"/usr/lib/vst/ZamCompX2-vst.so", "/usr/local/lib/vst/ZamCompX2-vst.so",
                             "/usr/lib/x86_64-linux-gnu/vst/ZamCompX2-vst.so"})
        if (std::filesystem::exists(path)) return path;
    return nullptr;
}

TEST(ZamCompX2, LoadsDescribesRendersAndCloses) {
    const char* path = FindZamCompX2();
    // GTEST_SKIP returns from the test body, so nothing below runs without the library.
    if (path == nullptr) GTEST_SKIP() << "zam-plugins (ZamCompX2-vst.so) not installed";

    LoadOptions options;
    options.host.sampleRate = 48000.0;
    options.host.blockSize = 256;
    std::string error;
    auto plugin = LoadPlugin(path, options, &error);
    ASSERT_NE(plugin, nullptr) << error;
    EXPECT_EQ(plugin->EffectName().text, "ZamCompX2");
    EXPECT_FALSE(plugin->VendorString().text.empty());
    EXPECT_GE(plugin->NumInputs(), 2);
    EXPECT_EQ(plugin->NumOutputs(), 2);
    ASSERT_GT(plugin->NumParams(), 0);
    ASSERT_TRUE(plugin->CanReplacing());
    // Every parameter must have a name and a normalized value in [0, 1]; the display text is only
    // checked to fit the host's buffer, since its wording is the plug-in's own.
    for (int i = 0; i < plugin->NumParams(); ++i) {
        EXPECT_FALSE(plugin->ParamName(i).text.empty()) << i;
        const float value = plugin->GetParameter(i);
        EXPECT_GE(value, 0.0f) << i;
        EXPECT_LE(value, 1.0f) << i;
        const TextAnswer display = plugin->ParamDisplay(i);
        EXPECT_LE(display.bytesWritten, LoadedPlugin::kTextBufferSize) << i;
    }

    // One second at 48 kHz fed in 256-frame blocks: 48000 / 256 = 187.5, so the last block carries
    // 128 frames, which count handles.
    const int frames = 48000;
    const auto source = MakeTestSignal(plugin->NumInputs(), frames, 48000.0);
    PlanarBuffer<float> in(plugin->NumInputs(), 256), out(plugin->NumOutputs(), 256);
    PlanarBuffer<float> rendered(plugin->NumOutputs(), frames);
    for (int start = 0; start < frames; start += 256) {
        const int count = std::min(256, frames - start);
        // The source is copied into the float input block by block, narrowing each sample to
        // float.
        for (int c = 0; c < in.Channels(); ++c)
            for (int i = 0; i < count; ++i)
                in.Channel(c)[i] = static_cast<float>(source.Channel(c)[start + i]);
        ASSERT_TRUE(plugin->ProcessReplacing(in, out, count));
        for (int c = 0; c < out.Channels(); ++c)
            std::copy(out.Channel(c), out.Channel(c) + count, rendered.Channel(c) + start);
    }
    // The failure message treats a non-finite peak as a silent or broken channel; the 6 dB bound
    // limits how far the output may rise above full scale.
    for (int c = 0; c < rendered.Channels(); ++c) {
        const Levels levels = MeasureLevels(rendered.Channel(c), frames);
        EXPECT_TRUE(std::isfinite(levels.peakDb)) << "channel " << c << " silent or broken";
        EXPECT_LT(levels.peakDb, 6.0) << c;
    }
    // After Shutdown the instance must report itself no longer alive.
    plugin->Shutdown();
    EXPECT_FALSE(plugin->IsAlive());
}

} // namespace
} // namespace tmx::host

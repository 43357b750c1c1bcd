// One instance driven from three threads at once, as a host and its user do:
//   audio  processes blocks (float and double, varying frame counts, noise
//          with loud bursts) and checks every output sample is finite, and
//          that the gain table the block read is exactly the table of the
//          set in use: every entry computed is that key's entry;
//   host   writes every parameter with random values, reads parameters and
//          their texts, saves a chunk and restores it;
//   editor redraws the editor on the offscreen frame while dragging random
//          faders and clicking the toggle box through the view's mouse
//          entries.
// Built into build-tsan (TMX_TSAN) and run there under ThreadSanitizer by the
// test command, where any data race fails it; in the other builds it checks
// the same things without race detection. Runs for STRESS_SECONDS (default 3)
// per plug-in. Built once per plug-in: the audio path's channel count is
// fixed per process.
#include "binding/callbacks.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/quiet_host.h"

#if TMX_STRESS_SURROUND
#include "effects/surround/tmx5_effect.h"
namespace fx = tmx5;
constexpr int kChannels = 6;
// Fader rows (x, y) of the editor, and its toggle box.
constexpr double kFaderY[] = {40, 60, 80, 100, 150, 170, 190, 210, 230, 250, 300, 320, 340, 360};
constexpr double kToggleX = 532, kToggleY = 417;
#else
#include "effects/stereo/tmx2_effect.h"
namespace fx = tmx2;
constexpr int kChannels = 2;
constexpr double kFaderY[] = {40, 70, 100, 130, 160, 190, 220, 250};
constexpr double kToggleX = 127, kToggleY = 287;
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

using Effect = fx::TSkarvelEffect;
constexpr int kKitLeftButton = 2; // the editor kit's word for the left button

double StressSeconds() {
    const char* text = std::getenv("STRESS_SECONDS");
    const double seconds = text ? std::atof(text) : 3.0;
    return seconds > 0.0 ? seconds : 3.0;
}

// The audio thread's check of the table a block read: its key is the key of
// the set in use, and every entry it holds is 0 (not computed yet) or the
// entry of that key.
bool TableOfTheSet(const tmx::LazyGainTable& table, const tmx::GainTableKey& active) {
    if (table.Key() != active) return false;
    for (int32_t j = 0; j <= table.Size(); ++j) {
        const double entry = table.Stored(j);
        const int32_t of = j < table.Size() ? j : j - 1; // the guard repeats the last
        if (entry != 0.0 && entry != tmx::GainTableEntryAt(of, active)) return false;
    }
    return true;
}

class Stress : public tmxtest::PluginFixture<Effect> {
  protected:
    Stress() : PluginFixture(fixture::QuietHost, 48000.0f, 512) {}
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(plugin.OpenEditor()); // no parent window: offscreen
    }

    void Audio();
    void Host();
    void Editor();

    std::atomic<bool> stop{false};
    // Results, each written by its own thread and read after the joins.
    long blocks = 0, notFinite = 0, mixedTables = 0, tablesSeen = 0;
    long parameterWrites = 0, chunkRestores = 0;
    long redraws = 0, drags = 0, toggleClicks = 0;
};

template <typename Sample> struct AudioBuffers {
    explicit AudioBuffers(int frames) : data(kChannels, std::vector<Sample>(frames)) {
        for (auto& channel : data)
            pointers.push_back(channel.data());
    }
    std::vector<std::vector<Sample>> data;
    std::vector<Sample*> pointers;
};

void Stress::Audio() {
    constexpr int kMaxFrames = 512;
    AudioBuffers<float> floats(kMaxFrames);
    AudioBuffers<double> doubles(kMaxFrames);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::uniform_int_distribution<int> frameCount(1, kMaxFrames);
    tmx::GainTableKey lastKey;
    while (!stop.load(std::memory_order_relaxed)) {
        const int frames = frameCount(random);
        const double amplitude = (blocks % 16) < 4 ? 4.0 : 0.3; // loud bursts
        const bool useFloat = (blocks & 1) != 0;
        for (int c = 0; c < kChannels; ++c)
            for (int j = 0; j < frames; ++j) {
                const double x = amplitude * noise(random);
                floats.data[c][j] = static_cast<float>(x);
                doubles.data[c][j] = x;
            }
        if (useFloat)
            plugin.ProcessBlock(floats.pointers.data(), floats.pointers.data(), frames);
        else
            plugin.ProcessBlock(doubles.pointers.data(), doubles.pointers.data(), frames);
        for (int c = 0; c < kChannels; ++c)
            for (int j = 0; j < frames; ++j) {
                const double y = useFloat ? floats.data[c][j] : doubles.data[c][j];
                if (!std::isfinite(y)) ++notFinite;
            }
        // The set the block read stays the set in use until the next block.
        const tmx::GainTableKey& key = effect->handOver.Active().tableKey;
        if (!TableOfTheSet(effect->gainTable, key)) ++mixedTables;
        if (key != lastKey) ++tablesSeen;
        lastKey = key;
        ++blocks;
    }
}

void Stress::Host() {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<unsigned char> chunk;
    char text[vst2::kParamDisplayLen];
    while (!stop.load(std::memory_order_relaxed)) {
        for (int i = 0; i < record->numParams; ++i) {
            record->setParameter(record, i, unit(random));
            ++parameterWrites;
            record->getParameter(record, (i * 7) % record->numParams);
            Dispatch(vst2::effGetParamDisplay, i, 0, text);
        }
        void* data = nullptr;
        const auto size = Dispatch(vst2::effGetChunk, 0, 0, &data);
        if (size > 0 && data)
            chunk.assign(static_cast<unsigned char*>(data),
                         static_cast<unsigned char*>(data) + size);
        for (int i = 0; i < record->numParams; i += 2)
            record->setParameter(record, i, unit(random));
        if (!chunk.empty()) {
            Dispatch(vst2::effSetChunk, 0, static_cast<vst2::intptr>(chunk.size()), chunk.data());
            ++chunkRestores;
        }
    }
}

void Stress::Editor() {
    std::mt19937 random(3);
    std::uniform_int_distribution<size_t> fader(0, sizeof kFaderY / sizeof kFaderY[0] - 1);
    std::uniform_real_distribution<double> along(125.0, 315.0);
    while (!stop.load(std::memory_order_relaxed)) {
        if (drags % 4 == 0) { // a click on the toggle box, first of all: a slow run still has one
            CallbackMouseMove(adapter, kToggleX, kToggleY, 0);
            plugin.Redraw();
            CallbackMouseDown(adapter, kToggleX, kToggleY, kKitLeftButton);
            plugin.Redraw();
            CallbackMouseUp(adapter, kToggleX, kToggleY, 0);
            plugin.Redraw();
            ++toggleClicks;
        }
        // A drag along one fader: press, three moves, release.
        const double y = kFaderY[fader(random)] + 8.0;
        double x = along(random);
        CallbackMouseMove(adapter, x, y, 0);
        plugin.Redraw();
        CallbackMouseDown(adapter, x, y, kKitLeftButton);
        plugin.Redraw();
        for (int step = 0; step < 3; ++step) {
            x = along(random);
            CallbackMouseMove(adapter, x, y, kKitLeftButton);
            plugin.Redraw();
        }
        CallbackMouseUp(adapter, x, y, 0);
        plugin.Redraw();
        ++drags;
        redraws += 6;
    }
}

// The check has teeth: a table of another key is seen.
TEST(TableOfTheSet, SeesATableOfAnotherKey) {
    tmx::LazyGainTable table(1001);
    const tmx::GainTableKey key{0.75, 6.0, -6.0}, other{0.5, 0.0, 0.0};
    table.Use(key);
    for (double level : {0.1, 1.0, 5.0})
        tmx::LookupGain(level, 1.0, table.View());
    EXPECT_TRUE(TableOfTheSet(table, key));
    EXPECT_FALSE(TableOfTheSet(table, other));
}

TEST_F(Stress, AudioHostAndEditorThreadsAtOnce) {
    std::thread audio([this] { Audio(); });
    std::thread host([this] { Host(); });
    std::thread editor([this] { Editor(); });
    std::this_thread::sleep_for(std::chrono::duration<double>(StressSeconds()));
    stop = true;
    audio.join();
    host.join();
    editor.join();

    std::printf("%ld blocks, %ld table changes, %ld parameter writes, %ld chunk restores, "
                "%ld redraws, %ld drags, %ld toggle clicks\n",
                blocks, tablesSeen, parameterWrites, chunkRestores, redraws, drags, toggleClicks);
    EXPECT_EQ(notFinite, 0) << "output samples that are not finite";
    EXPECT_EQ(mixedTables, 0) << "blocks that read a table of no single settings set";
    // Each thread did its part.
    EXPECT_GT(blocks, 0);
    EXPECT_GT(chunkRestores, 0);
    EXPECT_GT(drags, 0);
    EXPECT_GT(toggleClicks, 0);
}

} // namespace

// What a chunk restore of either effect takes and what it refuses, checked
// from the effect's slider table and editor layout: chunks the effect saved at
// the ends of every host range and fader range load exactly; chunks that no
// save of the effect could have made answer 0 and change nothing.
#pragma once

#include "effects/common/glue/effect_hooks.h"
#include "effects/common/tables/editor_layout.h"
#include "tests/effects/plugin_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace chunk_checks {

constexpr size_t kValues = 1 + tmx::kSerializedSliders; // marker and sliders 1 to 64

// The bytes of `values` (value 0 the marker).
inline std::vector<unsigned char> Bytes(const std::vector<float>& values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// What an effect with slider table `rows` saves with every slider at its
// default, minimum or maximum: the marker, those values, 0 for the rest.
enum class Setting { kDefault, kMinimum, kMaximum };
template <size_t Rows>
std::vector<float> SavedValues(const tmx::SliderRow (&rows)[Rows], Setting setting) {
    std::vector<float> values(kValues, 0.0f);
    values[0] = kChunkMarker;
    for (const tmx::SliderRow& row : rows)
        values[static_cast<size_t>(row.number)] =
            static_cast<float>(setting == Setting::kDefault   ? row.defaultValue
                               : setting == Setting::kMinimum ? row.minimum
                                                              : row.maximum);
    return values;
}

// The four extreme states a user can leave the effect in: every parameter at
// 0 or at 1 through the host, or every fader dragged to its own minimum or
// maximum in the editor (Knee to 30 dB, Release to 2000 ms) with the toggle box
// on; and every fader one step above its minimum (the fine editor steps).
template <class Effect, int Faders, int Columns>
void SetExtreme(PluginHost<Effect>& host, const tmx::EditorLayout<Faders, Columns>& layout,
                int extreme) {
    Effect& e = *host.effect;
    if (extreme < 2) {
        for (int i = 0; i < host.record->numParams; ++i)
            host.SetParameter(i, extreme == 0 ? 0.0f : 1.0f);
        return;
    }
    // What a drag stores: the fader's value into the slider, then a recompute.
    for (const tmx::FaderRow& row : layout.faders)
        e.sliders[row.slider] = extreme == 2   ? row.minimum
                                : extreme == 3 ? row.maximum
                                               : row.minimum + row.step;
    e.sliders[layout.toggle.slider] = 1.0;
    e.OnSlider();
}
constexpr int kExtremes = 5;

// Chunks the effect saved at each extreme state load into another instance
// (set elsewhere first) exactly: the answer is the byte count, every slider
// takes the saved value and saving again gives the same bytes. Two trailing
// bytes are ignored.
template <class Effect, int Faders, int Columns>
void ExpectSavedChunksLoadExactly(const tmx::EditorLayout<Faders, Columns>& layout) {
    for (int extreme = 0; extreme < kExtremes; ++extreme) {
        PluginHost<Effect> source;
        SetExtreme(source, layout, extreme);
        const std::vector<unsigned char> saved = source.SaveChunk();
        ASSERT_EQ(saved.size(), kValues * sizeof(float)) << extreme;
        float values[kValues];
        std::memcpy(values, saved.data(), saved.size());

        PluginHost<Effect> target;
        for (int i = 0; i < target.record->numParams; ++i)
            target.SetParameter(i, 0.5f);
        EXPECT_EQ(target.LoadChunk(saved), 260) << extreme;
        for (size_t n = 1; n < kValues; ++n)
            EXPECT_EQ(target.effect->sliders[n], static_cast<double>(values[n])) << extreme << n;
        EXPECT_EQ(target.SaveChunk(), saved) << extreme;

        std::vector<unsigned char> trailing = saved;
        trailing.push_back(0xAB);
        trailing.push_back(0xCD);
        PluginHost<Effect> again;
        EXPECT_EQ(again.LoadChunk(trailing), 262) << extreme;
        EXPECT_EQ(again.SaveChunk(), saved) << extreme;
    }
}

struct Refused {
    std::string what;
    std::vector<unsigned char> bytes;
};

// Chunks no save of an effect with slider table `rows` and this layout could
// have made: wrong sizes, a wrong marker, each slider's value just outside
// what its host range and its fader allow, NaN, infinities and 1e30 there, a
// value where no slider is, random bytes and text.
template <size_t Rows, int Faders, int Columns>
std::vector<Refused> RefusedChunks(const tmx::SliderRow (&rows)[Rows],
                                   const tmx::EditorLayout<Faders, Columns>& layout) {
    const std::vector<float> saved = SavedValues(rows, Setting::kDefault);
    const std::vector<unsigned char> good = Bytes(saved);
    std::vector<Refused> chunks;
    chunks.push_back({"3 bytes", {good.begin(), good.begin() + 3}});
    std::vector<unsigned char> large = good;
    large.resize(1 << 20, 0);
    chunks.push_back({"1 MB, the marker first", large});
    std::vector<unsigned char> oneMore = good;
    oneMore.resize(good.size() + 4, 0);
    chunks.push_back({"one value more than a save holds", oneMore});
    std::vector<float> wrongMarker = saved;
    wrongMarker[0] = 1000.0f;
    chunks.push_back({"marker 1000", Bytes(wrongMarker)});

    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf, 1e30f, -1e30f};
    std::vector<bool> defined(kValues, false);
    for (const tmx::SliderRow& row : rows) {
        const auto n = static_cast<size_t>(row.number);
        defined[n] = true;
        double low = row.minimum, high = row.maximum;
        for (const tmx::FaderRow& fader : layout.faders)
            if (fader.slider == row.number) {
                low = std::fmin(low, fader.minimum);
                high = std::fmax(high, fader.maximum);
            }
        std::vector<float> values = saved;
        values[n] = std::nextafter(static_cast<float>(high), kInf);
        chunks.push_back({std::string(row.name) + " just above its reach", Bytes(values)});
        values[n] = std::nextafter(static_cast<float>(low), -kInf);
        chunks.push_back({std::string(row.name) + " just below its reach", Bytes(values)});
        for (float value : wild) {
            values[n] = value;
            chunks.push_back({std::string(row.name) + " " + std::to_string(value), Bytes(values)});
        }
        // A short chunk ending at the slider is checked as well.
        values[n] = 1e30f;
        values.resize(n + 1);
        chunks.push_back({std::string(row.name) + " 1e30, chunk ending there", Bytes(values)});
    }
    for (size_t n = 1; n < kValues; ++n)
        if (!defined[n]) {
            std::vector<float> values = saved;
            values[n] = 1.0f;
            chunks.push_back({"undefined slider " + std::to_string(n) + " at 1", Bytes(values)});
        }

    std::mt19937 random(20);
    std::vector<unsigned char> noise(good.size());
    for (unsigned char& byte : noise)
        byte = static_cast<unsigned char>(random());
    chunks.push_back({"random bytes", noise});
    std::memcpy(noise.data(), &kChunkMarker, sizeof kChunkMarker);
    chunks.push_back({"random bytes after the marker", noise});
    const std::string line = "Threshold = -20 dB, Ratio = 4:1, Knee = 6 dB; saved by hand.\n";
    std::string text;
    while (text.size() < 16384)
        text += line;
    chunks.push_back({"16 KB of text", {text.begin(), text.end()}});
    chunks.push_back({"260 bytes of text", {text.begin(), text.begin() + 260}});
    return chunks;
}

// Each chunk is refused by an effect set away from its defaults: the answer
// is 0 and a save afterwards gives the bytes it gave before. Null data and a
// negative size are refused too.
template <class Effect> void ExpectRefused(const std::vector<Refused>& chunks) {
    PluginHost<Effect> host;
    for (int i = 0; i < host.record->numParams; ++i)
        host.SetParameter(i, 0.3f);
    const std::vector<unsigned char> before = host.SaveChunk();
    ASSERT_EQ(before.size(), 260u);
    for (const Refused& chunk : chunks) {
        EXPECT_EQ(host.LoadChunk(chunk.bytes), 0) << chunk.what;
        EXPECT_EQ(host.SaveChunk(), before) << chunk.what;
    }
    std::vector<unsigned char> saved = before;
    EXPECT_EQ(host.Dispatch(vst2::effSetChunk, 0, 260, nullptr), 0);
    EXPECT_EQ(host.Dispatch(vst2::effSetChunk, 0, -260, saved.data()), 0);
    EXPECT_EQ(host.Dispatch(vst2::effSetChunk, 0, 0, saved.data()), 0);
    EXPECT_EQ(host.SaveChunk(), before);
}

// The chunks an effect with slider table `rows` saves at its defaults, at
// every host minimum and at every host maximum: for another effect, refused.
template <class Effect, size_t Rows>
void ExpectOtherEffectsChunksRefused(const tmx::SliderRow (&rows)[Rows]) {
    std::vector<Refused> chunks;
    for (Setting setting : {Setting::kDefault, Setting::kMinimum, Setting::kMaximum})
        chunks.push_back(
            {"the other effect's chunk, setting " + std::to_string(static_cast<int>(setting)),
             Bytes(SavedValues(rows, setting))});
    ExpectRefused<Effect>(chunks);
}

} // namespace chunk_checks

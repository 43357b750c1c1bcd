// What an effect builds for its audio thread from its sliders
// (CompressorEffect::BuildSettings), checked alike for both effects: every
// byte of the set is written, and every slider reaches the set.
#pragma once

#include "effects/common/tables/slider_row.h"
#include "tests/effects/plugin_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

// The set built from the effect's sliders into one whose every byte is
// `fill`: a writer builds into a slot that holds an older set.
template <class Effect>
typename Effect::Settings SettingsBuiltOver(const Effect& effect, unsigned char fill) {
    typename Effect::Settings set;
    std::memset(static_cast<void*>(&set), fill, sizeof set);
    effect.BuildSettings(set);
    return set;
}

// The bytes where two sets differ, as ranges of offsets ("" when none do).
template <class Settings> std::string DifferingBytes(const Settings& a, const Settings& b) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    std::string ranges;
    for (size_t i = 0; i < sizeof(Settings); ++i) {
        if (x[i] == y[i]) continue;
        size_t end = i;
        while (end + 1 < sizeof(Settings) && x[end + 1] != y[end + 1])
            ++end;
        ranges +=
            (ranges.empty() ? "bytes " : ", ") + std::to_string(i) + "-" + std::to_string(end);
        i = end;
    }
    return ranges;
}

// The far end of a slider's range from its default.
inline double FarEnd(const tmx::SliderRow& row) {
    return row.maximum != row.defaultValue ? row.maximum : row.minimum;
}

// A set built over zeros and one built over 0xFF bytes (NaNs) are the same
// bytes, at the defaults and with every slider at its far end: a byte that
// differs belongs to a member no build writes, which would otherwise keep
// whatever an older set held. (Both effects' sets hold doubles only, so no
// byte is padding.)
template <class Effect, size_t Count>
void ExpectEveryByteOfTheSettingsWritten(const tmx::SliderRow (&rows)[Count]) {
    PluginHost<Effect> host;
    for (const bool farEnds : {false, true}) {
        if (farEnds)
            for (const tmx::SliderRow& row : rows)
                host.effect->sliders[row.number] = FarEnd(row);
        const auto overZeros = SettingsBuiltOver(*host.effect, 0x00);
        const auto overOnes = SettingsBuiltOver(*host.effect, 0xFF);
        EXPECT_EQ(DifferingBytes(overZeros, overOnes), "")
            << "left unwritten by BuildSettings (offsets in Settings), "
            << (farEnds ? "sliders at their far ends" : "sliders at their defaults");
    }
}

// Each slider alone at its far end changes the set: a slider that changes
// nothing the audio thread receives is one no build reads (a shared control
// that SafeControls or DeriveCompressor leaves out, an effect's own that its
// BuildOwnSettings does not read).
template <class Effect, size_t Count>
void ExpectEverySliderReachesTheSettings(const tmx::SliderRow (&rows)[Count]) {
    PluginHost<Effect> host;
    const auto atDefaults = SettingsBuiltOver(*host.effect, 0x00);
    for (const tmx::SliderRow& row : rows) {
        const double before = host.effect->sliders[row.number];
        host.effect->sliders[row.number] = FarEnd(row);
        const auto changed = SettingsBuiltOver(*host.effect, 0x00);
        host.effect->sliders[row.number] = before;
        EXPECT_NE(DifferingBytes(atDefaults, changed), "")
            << "\"" << row.name << "\" at " << FarEnd(row) << " changes no setting";
    }
}

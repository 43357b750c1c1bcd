// The slider values both compressors hand to their compressor core. Plain
// data: each effect's slider table names the member a row feeds
// (effects/common/tables/slider_row.h), so reading them is one pass over the
// table.
#pragma once

#include <cstddef>
#include <iterator>

namespace tmx {

// Slider values that both compressors read, after SafeControls. Each member
// holds its slider's default, which SafeControls puts in place of a value
// that is not finite; every member is a double and is listed in
// kCompressorControlMembers below.
struct CompressorControls {
    double attackMs = 1.0;
    double releaseMs = 500.0;
    double ratio = 4.0;
    double knee = 0.0;         // dB
    double rmsPeakRatio = 0.5; // "RMS/Peak Ratio": weight of the peak path
    double rmsTime = 0.0;      // "RMS Time", -1 .. 1
};

// One member of CompressorControls and its name.
struct CompressorControlMember {
    double CompressorControls::*member;
    const char* name;
};

// Every member of CompressorControls, in declaration order. The slider
// tables' check (effect_tables.h) and the tests of SafeControls and of each
// effect's settings go through this list, so a member added here is checked
// wherever it can be forgotten; a member missing here fails to compile.
inline constexpr CompressorControlMember kCompressorControlMembers[] = {
    {&CompressorControls::attackMs, "attackMs"},
    {&CompressorControls::releaseMs, "releaseMs"},
    {&CompressorControls::ratio, "ratio"},
    {&CompressorControls::knee, "knee"},
    {&CompressorControls::rmsPeakRatio, "rmsPeakRatio"},
    {&CompressorControls::rmsTime, "rmsTime"},
};

// The list names as many members as CompressorControls holds doubles, each
// once.
constexpr bool ListsEveryControlOnce() {
    constexpr size_t count = std::size(kCompressorControlMembers);
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < i; ++j)
            if (kCompressorControlMembers[i].member == kCompressorControlMembers[j].member)
                return false;
    return count * sizeof(double) == sizeof(CompressorControls);
}
static_assert(ListsEveryControlOnce(),
              "kCompressorControlMembers lists every member of CompressorControls, each once");

} // namespace tmx

// A chunk an earlier build saved, loaded into a fresh instance of today's:
// every parameter reads as that session left it, and saving again gives the
// same bytes. A chunk is positional (slider n is the n-th value after the
// marker), so a control inserted into or moved within a controls table would
// load every saved session into the wrong controls while the chunk tests
// derived from today's table still pass; the settings a saved chunk must load
// to are therefore written out by hand beside it.
//
// The chunks live in tests/effects/saved_chunks/, named after the plug-in and
// the version that saved them. Each holds values only the editor's faders set
// (half steps, hundredths, a knee past the host's 20 dB) as well as values
// only a host sets (Release above the fader's 2000 ms).
#pragma once

#include "tests/effects/plugin_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace saved_chunk {

// What the host reads back for one parameter: its name, its value 0..1 and
// its display text.
struct Parameter {
    const char* name;
    float value;
    const char* display;
};

// The bytes of saved_chunks/`file`; empty when it cannot be read.
inline std::vector<unsigned char> Read(const std::string& file) {
    std::ifstream in(std::string(TMX_SAVED_CHUNKS_DIR) + "/" + file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// Loads saved_chunks/`file` into a fresh instance: the restore takes all of
// it, parameter i reads as parameters[i] (and there are no more), and a save
// gives back the file's bytes.
template <class Effect, size_t Count>
void ExpectLoadsAsSaved(const std::string& file, const Parameter (&parameters)[Count]) {
    const std::vector<unsigned char> chunk = Read(file);
    ASSERT_EQ(chunk.size(), 260u) << file;
    PluginHost<Effect> host;
    ASSERT_EQ(host.LoadChunk(chunk), 260) << file;
    ASSERT_EQ(host.record->numParams, static_cast<int>(Count)) << file;
    for (size_t i = 0; i < Count; ++i) {
        const auto index = static_cast<vst2::int32>(i);
        const Parameter& expected = parameters[i];
        EXPECT_EQ(Text(host, vst2::effGetParamName, index), expected.name) << file << ": " << i;
        EXPECT_EQ(host.record->getParameter(host.record, index), expected.value)
            << file << ": " << expected.name;
        EXPECT_EQ(Text(host, vst2::effGetParamDisplay, index), expected.display)
            << file << ": " << expected.name;
    }
    EXPECT_EQ(host.SaveChunk(), chunk) << file;
}

} // namespace saved_chunk

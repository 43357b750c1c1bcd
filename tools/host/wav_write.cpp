// Writing 32-bit float WAV files, by our own code on every system.
#include "wav_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tmx::host {

namespace {

constexpr uint32_t kWaveFormatFloat = 0x0003;
constexpr uint32_t kWaveFormatExtensible = 0xFFFE;
// The sub-format GUID after its first four bytes (which hold the format tag):
// {00000003-0000-0010-8000-00AA00389B71} for IEEE float.
constexpr uint8_t kFormatGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                         0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

} // namespace

bool WriteFloatWav(const std::string& path, const PlanarBuffer<double>& audio, int sampleRate,
                   std::string* error) {
    const int channels = audio.Channels();
    const int frames = audio.Frames();
    if (channels <= 0 || channels > 65535 || sampleRate <= 0) {
        SetError(error, "nothing to write to " + path);
        return false;
    }
    const uint64_t dataBytes = uint64_t(frames) * uint64_t(channels) * 4;
    const bool extensible = channels > 2;
    const uint32_t fmtBytes = extensible ? 42 : 18;
    // RIFF sizes are 32-bit: the whole file must stay below 4 GiB.
    const uint64_t riffBytes = 4 + (8 + fmtBytes) + (8 + 4) + (8 + dataBytes);
    if (riffBytes > 0xFFFFFFFFu - 8) {
        SetError(error, "too much audio for one WAV file: " + path);
        return false;
    }

    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(8 + riffBytes));
    auto text = [&](const char* fourCc) { bytes.insert(bytes.end(), fourCc, fourCc + 4); };
    auto u16 = [&](uint32_t v) {
        for (int i = 0; i < 2; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u32 = [&](uint64_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    u32(riffBytes);
    text("WAVE");
    // IEEE float: 18 bytes of format with an empty extension. More than two
    // channels take the extensible format, with no speaker positions claimed
    // (the channel order is the plug-in's, not necessarily the usual one),
    // and two spare bytes after its 22 (extension size 24, which readers
    // allow): sox's float reader warns unless bytes follow the extension.
    // Readers expect the fact chunk with every non-PCM format.
    text("fmt ");
    u32(fmtBytes);
    u16(extensible ? kWaveFormatExtensible : kWaveFormatFloat);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(sampleRate));
    u32(uint64_t(sampleRate) * uint64_t(channels) * 4);
    u16(static_cast<uint32_t>(channels) * 4);
    u16(32);
    u16(extensible ? 24 : 0);
    if (extensible) {
        u16(32);               // valid bits per sample
        u32(0);                // channel mask
        u32(kWaveFormatFloat); // sub-format: IEEE float's GUID
        for (uint8_t b : kFormatGuidTail)
            bytes.push_back(b);
        u16(0); // the spare bytes
    }
    text("fact");
    u32(4);
    u32(static_cast<uint32_t>(frames));
    text("data");
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const float sample = static_cast<float>(audio.Channel(c)[i]);
            uint32_t word = 0;
            std::memcpy(&word, &sample, sizeof word);
            u32(word);
        }
    }

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        SetError(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        SetError(error, "write error in " + path);
        return false;
    }
    return true;
}

} // namespace tmx::host

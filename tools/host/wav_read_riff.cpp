// Reading WAV files by our own code where libsndfile is not there (the
// Windows build): PCM of 8 to 32 bits and float of 32 or 64 bits, also in the
// extensible format. Integer samples are scaled as libsndfile scales them
// (divided by 2^(bits-1)).
#include "wav_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tmx::host {

namespace {

// Format tags from the fmt chunk; an extensible header carries the real tag in the first two bytes
// of its sub-format GUID.
constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xfffe;

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

// Little-endian reads that do not depend on the machine's byte order; Le32 of the bytes 01 00 00
// 00 gives 1.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Appends the whole file to bytes in 64 KiB pieces; returns false when the file cannot be opened
// or when a read error ends the loop before end of file.
bool ReadWhole(const std::string& path, std::vector<unsigned char>* bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Float data is copied in the machine's own order: 32 bits as float, any other width as double.
// Integer data is divided by 2^(bits-1).
double Sample(const unsigned char* p, uint16_t format, int bits) {
    if (format == kFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned around 128: byte 0 gives -1.0 and 255 gives 0.9921875.
        return (p[0] - 128) / 128.0;
    case 16:
        return static_cast<int16_t>(Le16(p)) / 32768.0;
    case 24:
        // The three bytes go into the top of a 32-bit word, so the sign comes from the top byte;
        // dividing by 2^31 equals dividing the 24-bit value by 2^23.
        return static_cast<int32_t>((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) |
                                    (uint32_t(p[2]) << 24)) /
               2147483648.0;
    default:
        return static_cast<int32_t>(Le32(p)) / 2147483648.0;
    }
}

} // namespace

bool ReadAudioFile(const std::string& path, AudioFile* file, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(path, &bytes)) {
        SetError(error, "cannot read " + path);
        return false;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        SetError(error, "cannot read " + path + ": not a WAV file");
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    uint32_t declaredSize = 0xffffffffu; // a streaming writer's "unknown"
    size_t at = 12;
    // Walks the chunks until fewer than eight header bytes remain; a later fmt or data chunk
    // overrides an earlier one.
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t size = Le32(chunk + 4);
        const size_t body = at + 8;
        const size_t available = bytes.size() - body;
        // The fmt chunk is read only when both its declared size and the bytes present cover the
        // 16 basic bytes; bits per sample sits 14 bytes into the body.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            bits = Le16(chunk + 22);
            if (format == kExtensible && size >= 40 && available >= 40)
                format = Le16(chunk + 8 + 24); // the sub-format's tag
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            declaredSize = static_cast<uint32_t>(size);
            dataSize = size < available ? size : available; // a cut file is read as it is
        }
        // RIFF pads an odd-sized chunk to an even length, so a 3-byte chunk moves on by 8 + 3 + 1
        // = 12 bytes.
        at = body + size + (size & 1);
    }
    // Data, channel count and rate must all be present, and the format and width must be one of
    // the listed pairs, before anything is written to file.
    const bool usable =
        data != nullptr && channels > 0 && rate > 0 &&
        ((format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
         (format == kFloat && (bits == 32 || bits == 64)));
    if (!usable) {
        SetError(error, "unsupported audio file " + path);
        return false;
    }
    // For 24-bit stereo a frame is 6 bytes, and channel 1's sample starts 3 bytes into it.
    const size_t frameBytes = size_t(channels) * (bits / 8);
    const size_t frames = dataSize / frameBytes;
    // Limits frames times channels to 2^31 and keeps the rate within int.
    if (frames > (size_t(1) << 31) / channels || rate > 0x7fffffffu) {
        SetError(error, "unsupported audio file " + path);
        return false;
    }
    file->sampleRate = static_cast<int>(rate);
    // The declared frame count comes from the data chunk's own size, so a cut file reports more
    // frames than it holds.
    file->declaredFrames =
        declaredSize == 0xffffffffu ? -1 : static_cast<long long>(declaredSize / frameBytes);
    file->audio.Resize(channels, static_cast<int>(frames));
    for (int c = 0; c < channels; ++c) {
        double* channel = file->audio.Channel(c);
        for (size_t i = 0; i < frames; ++i)
            channel[i] = Sample(data + i * frameBytes + size_t(c) * (bits / 8), format, bits);
    }
    return true;
}

} // namespace tmx::host

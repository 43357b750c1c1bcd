// Reading audio files with libsndfile (WAV and every other format it knows).
#include "wav_file.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tmx::host {

namespace {

// Owns the SNDFILE so every return path of ReadAudioFile closes it; get() is null when sf_open
// failed, and copying is deleted so it is closed once.
class SoundFile {
  public:
    SoundFile(const std::string& path, int mode, SF_INFO* info)
        : file_(sf_open(path.c_str(), mode, info)) {}
    ~SoundFile() {
        if (file_ != nullptr) sf_close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return file_; }

  private:
    SNDFILE* file_;
};

// A null error pointer just drops the message.
void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

uint32_t Le32(const unsigned char* p) {
    // Little-endian: bytes 10 00 00 00 give 16.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The frames a WAV's header promises: its data chunk's size over the fmt
// chunk's block size. libsndfile shortens a cut file's length to what is
// there, so the header is read here. -1 when it says nothing usable (no fmt
// before data, or a streaming writer's "unknown" size).
long long DeclaredWavFrames(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    long long frames = -1;
    // The RIFF header is 12 bytes: "RIFF", a size, "WAVE".
    unsigned char head[12];
    unsigned blockAlign = 0;
    if (std::fread(head, 1, 12, file) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (std::fread(chunk, 1, 8, file) == 8) {
            const uint32_t size = Le32(chunk + 4);
            if (std::memcmp(chunk, "data", 4) == 0) {
                // A 96000-byte data chunk with block align 4 gives 24000 frames; no fmt chunk
                // before it leaves blockAlign 0 and the answer -1.
                if (blockAlign > 0 && size != 0xffffffffu) frames = size / blockAlign;
                break;
            }
            // RIFF chunks are padded to an even length, so an odd size skips one byte more.
            long skip = static_cast<long>(size) + static_cast<long>(size & 1);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char fmt[16];
                if (std::fread(fmt, 1, 16, file) != 16) break;
                // Bytes 12 and 13 of the fmt body hold the block align, little-endian.
                blockAlign = unsigned(fmt[12]) | (unsigned(fmt[13]) << 8);
                // The 16 bytes already read are taken off, so the seek still lands after any
                // extended fmt bytes.
                skip -= 16;
            }
            if (std::fseek(file, skip, SEEK_CUR) != 0) break;
        }
    }
    std::fclose(file);
    return frames;
}

} // namespace

bool ReadAudioFile(const std::string& path, AudioFile* file, std::string* error) {
    SF_INFO info{};
    SoundFile sound(path, SFM_READ, &info);
    if (sound.get() == nullptr) {
        SetError(error, "cannot read " + path + ": " + sf_strerror(nullptr));
        return false;
    }
    // Keeps frames times channels within 2^31 so the sizes fit an int; stereo allows up to 2^30
    // frames.
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > (sf_count_t{1} << 31) / info.channels) {
        SetError(error, "unsupported audio file " + path);
        return false;
    }
    const int channels = info.channels;
    const int frames = static_cast<int>(info.frames);
    std::vector<double> interleaved(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    // got can fall short of info.frames; the buffer below is sized to got, not to the header.
    const sf_count_t got = sf_readf_double(sound.get(), interleaved.data(), info.frames);
    if (got < 0) {
        SetError(error, "read error in " + path);
        return false;
    }
    file->sampleRate = info.samplerate;
    const int type = info.format & SF_FORMAT_TYPEMASK;
    file->declaredFrames =
        type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX ? DeclaredWavFrames(path) : -1;
    file->audio.Resize(channels, static_cast<int>(got));
    for (int c = 0; c < channels; ++c) {
        double* channel = file->audio.Channel(c);
        for (sf_count_t i = 0; i < got; ++i)
            channel[i] = interleaved[static_cast<size_t>(i * channels + c)];
    }
    return true;
}

} // namespace tmx::host

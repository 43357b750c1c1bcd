// Reading audio files with libsndfile (WAV and every other format it knows).
#include "wav_file.h"

#include <sndfile.h>

#include <vector>

namespace tmx::host {

namespace {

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

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

} // namespace

bool ReadAudioFile(const std::string& path, AudioFile* file, std::string* error) {
    SF_INFO info{};
    SoundFile sound(path, SFM_READ, &info);
    if (sound.get() == nullptr) {
        SetError(error, "cannot read " + path + ": " + sf_strerror(nullptr));
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > (sf_count_t{1} << 31) / info.channels) {
        SetError(error, "unsupported audio file " + path);
        return false;
    }
    const int channels = info.channels;
    const int frames = static_cast<int>(info.frames);
    std::vector<double> interleaved(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    const sf_count_t got = sf_readf_double(sound.get(), interleaved.data(), info.frames);
    if (got < 0) {
        SetError(error, "read error in " + path);
        return false;
    }
    file->sampleRate = info.samplerate;
    file->audio.Resize(channels, static_cast<int>(got));
    for (int c = 0; c < channels; ++c) {
        double* channel = file->audio.Channel(c);
        for (sf_count_t i = 0; i < got; ++i)
            channel[i] = interleaved[static_cast<size_t>(i * channels + c)];
    }
    return true;
}

} // namespace tmx::host

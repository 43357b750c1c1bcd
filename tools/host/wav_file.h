// WAV (and, on Linux, anything else libsndfile reads) to and from planar double audio.
// Writing always produces a 32-bit float WAV, in the extensible format for
// more than two channels. Failure: false and a message.
#pragma once

#include "planar_buffer.h"

#include <string>

namespace tmx::host {

struct AudioFile {
    int sampleRate = 0;
    PlanarBuffer<double> audio; // channels x frames, as stored in the file
    // Frames a WAV header promises (its data chunk's size); -1 where no header
    // says. More than audio.Frames() when the file was cut short.
    long long declaredFrames = -1;
};

bool ReadAudioFile(const std::string& path, AudioFile* file, std::string* error);
bool WriteFloatWav(const std::string& path, const PlanarBuffer<double>& audio, int sampleRate,
                   std::string* error);

} // namespace tmx::host

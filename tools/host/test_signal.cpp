/*
 * Builds the deterministic test signal: each channel is a sine at its own frequency mixed with
 * noise from a local xorshift generator, scaled by levels stepping through kSectionLevelsDb every
 * half second. Each channel seeds its own generator from seed and its index.
 */
#include "test_signal.h"

#include <cmath>

namespace tmx::host {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Section levels in dBFS, one per half second, repeating.
constexpr double kSectionLevelsDb[] = {-24.0, -6.0, -18.0, -1.5, -40.0, -10.0};
constexpr int kSectionCount = sizeof kSectionLevelsDb / sizeof kSectionLevelsDb[0];
constexpr double kSectionSeconds = 0.5;
constexpr double kNoiseShare = 0.25; // of the section's amplitude; the sine gets the rest

class XorShift32 {
  public:
    // A zero state would keep xorshift at zero forever, so a zero seed is replaced.
    explicit XorShift32(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    double NextBipolar() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state lies in [0, 2^32); dividing by 2^31 gives [0, 2), and subtracting 1 gives [-1,
        // 1).
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

} // namespace

PlanarBuffer<double> MakeTestSignal(int channels, int frames, double sampleRate, uint32_t seed) {
    PlanarBuffer<double> signal(channels, frames);
    // At least one frame, so the division below never divides by zero at very low rates.
    const int sectionFrames = static_cast<int>(kSectionSeconds * sampleRate) > 0
                                  ? static_cast<int>(kSectionSeconds * sampleRate)
                                  : 1;
    for (int c = 0; c < channels; ++c) {
        XorShift32 noise(seed + 0x51ED27u * static_cast<uint32_t>(c + 1));
        // Channel 0 gets 110 Hz, channel 1 227 Hz, channel 2 344 Hz.
        const double frequencyHz = 110.0 * (c + 1) + 7.0 * c; // distinct per channel
        const double phaseStep = 2.0 * kPi * frequencyHz / sampleRate;
        double* out = signal.Channel(c);
        for (int i = 0; i < frames; ++i) {
            // Channels start their level pattern one section apart.
            const int section = (i / sectionFrames + c) % kSectionCount;
            const double amplitude = std::pow(10.0, kSectionLevelsDb[section] / 20.0);
            const double sine = std::sin(phaseStep * i);
            // The mix weights sum to 1, so a peak never exceeds the section amplitude: about 0.841
            // at -1.5 dB.
            out[i] = amplitude * ((1.0 - kNoiseShare) * sine + kNoiseShare * noise.NextBipolar());
        }
    }
    return signal;
}

} // namespace tmx::host

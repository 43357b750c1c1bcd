// Both compressors written out plainly in double, operation by operation and
// in the order their arithmetic is defined: the derived values of the
// sliders, the whole gain table built at once with log10 and 10^x, the RMS
// path, the gated peak path, the channel link, the Stereo/M/S and channel
// order routing, the output gains. Nothing here is shared with the plug-ins'
// code, so a plug-in that matches this model bit for bit computes exactly
// these operations. Where the plug-ins make a choice of their own, the model
// makes the same: until the first RMS update a channel's rmsPart is
// rmsWeight * sqrt|meanSquare|, and new slider values are in force from the
// next block on.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace plain {

constexpr double kSampleRate = 48000.0;
constexpr double kRmsDecimation = 10.0;
// The table's level step and its inverse (entries per unit of level).
constexpr double kLevelStep = 0.01;
constexpr double kEntriesPerUnit = 100.0;

// c(t) = exp(-1 / (t * sampleRate / 1000)); c(0) = exp(-inf) = 0.
inline double C(double timeMs) {
    return std::exp(-1.0 / (timeMs * kSampleRate / 1000.0));
}

// What one channel's detector reads, and the table, from the slider values.
struct Derived {
    double attackCoef, attackComplement, slowReleaseCoef, fastReleaseCoef, smootherHoldCoef;
    double envelopeAttackCoef, envelopeAttackComplement, envelopeReleaseCoef,
        envelopeReleaseComplement, envelopeHoldCoef;
    double rmsCoef, slope, kneeStart, peakWeight, rmsWeight;
    std::vector<double> table;

    // Times in ms, knee and kneeStart in dB; `tableSize` entries at levels
    // J * 0.01.
    Derived(double attackMs, double releaseMs, double ratio, double knee, double kneeStartIn,
            double rmsPeakRatio, double rmsTime, int tableSize) {
        // (attackMs, releaseMs, 40): results 1, 3, 4, 6 and 7.
        attackCoef = C(attackMs);
        smootherHoldCoef = C(40.0);
        attackComplement = 1.0 - C(attackMs);
        slowReleaseCoef = C(releaseMs);
        fastReleaseCoef = C(5.0 * std::sqrt(std::fabs(releaseMs)));
        // (0, max(releaseMs / 5, 20), 20): results 1 to 5.
        const double envelopeReleaseMs = releaseMs / 5.0 > 20.0 ? releaseMs / 5.0 : 20.0;
        envelopeAttackCoef = C(0.0);
        envelopeReleaseCoef = C(envelopeReleaseMs);
        envelopeHoldCoef = C(20.0);
        envelopeAttackComplement = 1.0 - C(0.0);
        envelopeReleaseComplement = 1.0 - C(envelopeReleaseMs);

        const double rmsTimeShape = (rmsTime + 1.0) * 0.5;
        const double rmsWindowMs =
            30.0 * std::sqrt(std::fabs(0.5 * releaseMs + std::pow(rmsTimeShape, 5.0) *
                                                             (20.0 * releaseMs - 0.5 * releaseMs)));
        rmsCoef = 1.0 - std::exp(-1.0 / (rmsWindowMs / kRmsDecimation / 1000.0 * kSampleRate));

        slope = 1.0 - 1.0 / ratio;
        kneeStart = kneeStartIn;
        table.resize(static_cast<size_t>(tableSize));
        for (int j = 0; j < tableSize; ++j) {
            const double level = j * kLevelStep;
            const double l = 20.0 * std::log10(std::fabs(level) + 1e-7);
            const double o = l - (kneeStart < l ? kneeStart : l) + 1e-7;
            const double reduction = o * o / (o + knee) * slope;
            table[static_cast<size_t>(j)] = std::pow(10.0, reduction / 20.0);
        }
        peakWeight = rmsPeakRatio;
        rmsWeight = 1.0 - rmsPeakRatio;
    }

    double LookupGain(double level, double inverseThreshold) const {
        const double last = static_cast<double>(table.size() - 1);
        double v = std::fabs(level) * inverseThreshold * kEntriesPerUnit;
        v = v < last ? v : last;
        double i;
        if (v <= 1.0 || std::isnan(v)) {
            v = 1.0;
            i = 1.0;
        } else {
            i = std::floor(v);
        }
        const size_t at = static_cast<size_t>(i);
        const double a = table[at];
        // At the last entry the fraction is 0: b is not needed.
        const double b = at + 1 < table.size() ? table[at + 1] : a;
        return a + (v - i) * (b - a);
    }
};

// One channel's detector state, as the resume leaves it.
struct Channel {
    double detectorInput = 0, rmsHold = 0, meanSquare = 1.0, rmsPart = 0;
    double gateCounter = 0, gatePeak = 0, gateInterval = 10.0, gateActive = 0;
    double envelopeHold = 0, envelope = 0, adaptiveReleaseCoef = 0, adaptiveReleaseComplement = 0;
    double smootherHold = 0, peakGain = 1.0, peakPart = 0, gainDivisor = 0;
};

// The detector of `channels` channels; inverseThreshold[c] per channel.
struct Detector {
    std::vector<Channel> channel;
    double rmsCounter = 0;
    bool rmsStarted = false;
    double gateOpenInterval = kSampleRate * 0.25;

    explicit Detector(int channels) : channel(static_cast<size_t>(channels)) {}

    static double RmsGain(double level, double inverseThreshold, double& meanSquare, double rmsCoef,
                          const Derived& d) {
        const double rmsTableGain = d.LookupGain(level, inverseThreshold);
        meanSquare = meanSquare + (rmsTableGain * rmsTableGain - meanSquare) * rmsCoef;
        return std::sqrt(std::fabs(meanSquare));
    }

    double PeakGain(double x, double inverseThreshold, Channel& s, const Derived& d) const {
        s.gateCounter = s.gateCounter + 1.0;
        if (std::fabs(x) > s.gatePeak) s.gatePeak = std::fabs(x);
        if (s.gateCounter > s.gateInterval) {
            if (s.gatePeak > 1e-8) {
                s.gateActive = 1.0;
                s.gateInterval = gateOpenInterval;
            } else {
                s.gateActive = 0.0;
                s.gateInterval = 10.0;
            }
            s.gatePeak = 0.0;
            s.gateCounter = 0.0;
        }
        if (std::fabs(s.gateActive) < 1e-5) return 1.0;
        const double tableGain = d.LookupGain(x, inverseThreshold);
        s.envelopeHold =
            std::fmax(tableGain, tableGain + (s.envelopeHold - tableGain) * d.envelopeHoldCoef);
        if (s.envelopeHold > s.envelope)
            s.envelope =
                s.envelope * d.envelopeAttackCoef + s.envelopeHold * d.envelopeAttackComplement;
        else
            s.envelope =
                s.envelope * d.envelopeReleaseCoef + s.envelopeHold * d.envelopeReleaseComplement;
        const double inverseEnvelope = 1.0 / s.envelope;
        s.adaptiveReleaseCoef =
            d.fastReleaseCoef + inverseEnvelope * (d.slowReleaseCoef - d.fastReleaseCoef);
        s.adaptiveReleaseComplement = 1.0 - s.adaptiveReleaseCoef;
        s.smootherHold =
            std::fmax(tableGain, tableGain + (s.smootherHold - tableGain) * d.smootherHoldCoef);
        if (s.smootherHold > s.peakGain)
            s.peakGain = s.peakGain * d.attackCoef + s.smootherHold * d.attackComplement;
        else
            s.peakGain =
                s.peakGain * s.adaptiveReleaseCoef + s.smootherHold * s.adaptiveReleaseComplement;
        return s.peakGain;
    }

    // Reads each channel's detectorInput, leaves each channel's gainDivisor.
    void DetectSample(const double* inverseThreshold, const Derived& d) {
        for (Channel& s : channel)
            if (std::fabs(s.detectorInput) > s.rmsHold) s.rmsHold = std::fabs(s.detectorInput);
        rmsCounter = rmsCounter + 1.0;
        if (rmsCounter > kRmsDecimation) {
            for (size_t c = 0; c < channel.size(); ++c)
                channel[c].rmsPart = RmsGain(channel[c].rmsHold * 3.16, inverseThreshold[c],
                                             channel[c].meanSquare, d.rmsCoef, d) *
                                     d.rmsWeight;
            rmsCounter = 1.0;
            for (Channel& s : channel)
                s.rmsHold = 0.0;
            rmsStarted = true;
        } else if (!rmsStarted) {
            for (Channel& s : channel)
                s.rmsPart = d.rmsWeight * std::sqrt(std::fabs(s.meanSquare));
        }
        for (size_t c = 0; c < channel.size(); ++c)
            channel[c].peakPart =
                PeakGain(channel[c].detectorInput, inverseThreshold[c], channel[c], d) *
                d.peakWeight;
        for (Channel& s : channel)
            s.gainDivisor = s.rmsPart + s.peakPart;
    }
};

// TMX-2 from its slider values (index = slider number).
class Stereo {
  public:
    explicit Stereo(const double* sliders) : derived(Make(sliders)) { Take(sliders); }

    // New slider values, in force from the next frame on.
    void Take(const double* sliders) {
        derived = Make(sliders);
        outputGain = std::pow(10.0, sliders[10] / 20.0);
        channelProcessing = sliders[8];
        channelLink = sliders[9] / 100.0;
        channelLinkComplement = 1.0 - channelLink;
    }

    // samples[0..1], in place.
    void Frame(double* samples) {
        double& sample0 = samples[0];
        double& sample1 = samples[1];
        const double inverse[2] = {1.0, 1.0};
        if (std::fabs(channelProcessing) < 1e-5) {
            Input(sample0, sample1);
            detector.DetectSample(inverse, derived);
            sample0 = sample0 / detector.channel[0].gainDivisor;
            sample1 = sample1 / detector.channel[1].gainDivisor;
        } else {
            double mid = (sample0 + sample1) * 0.5;
            double side = sample0 - sample1;
            Input(mid, side);
            detector.DetectSample(inverse, derived);
            mid = mid / detector.channel[0].gainDivisor;
            side = side / detector.channel[1].gainDivisor * 0.5;
            sample0 = mid + side;
            sample1 = mid - side;
        }
        sample0 = sample0 * outputGain;
        sample1 = sample1 * outputGain;
    }

  private:
    static Derived Make(const double* s) {
        // The threshold lies in the table: kneeStart counts from it.
        return Derived(s[2], s[3], s[4], s[5], s[1] - s[5], s[6], s[7], 1001);
    }
    void Input(double in1, double in2) {
        if (!(-1e-5 < channelLink && channelLink < 1e-5)) {
            const double m = in2 > in1 ? in2 : in1;
            const double linked1 = channelLink * m + channelLinkComplement * in1;
            const double linked2 = channelLink * m + channelLinkComplement * in2;
            in1 = linked1;
            in2 = linked2;
        }
        detector.channel[0].detectorInput = in1;
        detector.channel[1].detectorInput = in2;
    }

    Derived derived;
    Detector detector{2};
    double outputGain = 1, channelProcessing = 0, channelLink = 0, channelLinkComplement = 1;
};

// TMX-5 from its slider values (index = slider number).
class Surround {
  public:
    explicit Surround(const double* sliders) : derived(Make(sliders)) { Take(sliders); }

    void Take(const double* sliders) {
        derived = Make(sliders);
        // Groups L/R, C, LFE, Ls/Rs: thresholds sliders 1-4, outputs 14-17.
        for (int g = 0; g < 4; ++g) {
            groupInverseThreshold[g] = std::pow(10.0, -sliders[1 + g] / 20.0);
            groupOutputGain[g] = std::pow(10.0, sliders[14 + g] / 20.0);
        }
        channelMode = sliders[12];
    }

    // samples[0..5] in the host's channel order, in place.
    void Frame(double* samples) {
        // Channels L, R, C, LFE, Ls, Rs: their groups and host positions.
        static const int kGroup[6] = {0, 0, 1, 2, 3, 3};
        static const int kSmpte[6] = {0, 1, 2, 3, 4, 5};
        static const int kFilm[6] = {0, 2, 1, 5, 3, 4};
        const int* position = std::fabs(channelMode) < 1e-5 ? kSmpte : kFilm;
        double inverse[6];
        for (int c = 0; c < 6; ++c) {
            detector.channel[c].detectorInput = samples[position[c]];
            inverse[c] = groupInverseThreshold[kGroup[c]];
        }
        detector.DetectSample(inverse, derived);
        for (int c = 0; c < 6; ++c)
            samples[position[c]] =
                samples[position[c]] / detector.channel[c].gainDivisor * groupOutputGain[kGroup[c]];
    }

  private:
    static Derived Make(const double* s) {
        // The table is relative to the threshold: it starts the knee at 0 - knee.
        return Derived(s[6], s[7], s[8], s[9], 0.0 - s[9], s[10], s[11], 39000);
    }

    Derived derived;
    Detector detector{6};
    double groupInverseThreshold[4] = {}, groupOutputGain[4] = {}, channelMode = 0;
};

} // namespace plain

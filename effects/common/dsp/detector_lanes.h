// The detector across all channels of a DetectorBank at once, in vectors of
// one instruction set: Lanes<Isa> says how a vector of W channels is loaded,
// computed and stored; DetectLanes runs one frame (holds, RMS update, gate,
// peak path, divisor) over the N / W vectors (rounded up). Lane by lane it does
// the operations of the scalar form in detector.h in the same order, so every
// instruction set gives the same results bit for bit.
//
// Each translation unit that includes this file gets its own copy (an
// unnamed namespace), compiled for that unit's instruction set; nothing here
// calls an inline function of another header, so no copy built for a wider
// set can stand in for the baseline one at link time.
#pragma once

#include "effects/common/dsp/compressor_core.h"
#include "effects/common/dsp/detector.h"
#include "effects/common/dsp/detector_avx.h"
#include "effects/common/dsp/detector_sse2.h"

#if TMX_HAVE_SSE2
namespace tmx {
namespace {

// The slow path of LookupLanes, out of the frame: computes the entries that
// the lanes of v read where they are missing, and reads them again.
template <class Isa, int N>
TMX_COLD void FillLanes(typename Lanes<Isa>::V v, const LanesPass<N>& p, typename Lanes<Isa>::V& a,
                        typename Lanes<Isa>::V& b) {
    using L = Lanes<Isa>;
    double at[L::W];
    L::Store(at, v);
    for (int lane = 0; lane < L::W; ++lane)
        FillGainEntries(p.lazy, static_cast<int32_t>(at[lane]));
    typename L::V index;
    L::Entries(v, p.entries, a, b, index);
}

// LookupGain, lane by lane. minpd/maxpd answer their second operand when a
// lane is NaN: the clamp to the last entry keeps a NaN, the floor at 1
// replaces it, as the scalar form does.
// Levels below tinyLevel (see LanesPass) are looked up as 0. Entries read for
// the first time since the table's key changed (0, see GainTableView) are
// computed by FillGainEntries and read again when `fill` is set; otherwise
// the lanes that read one are added to `missing` and the answer is not used
// (a frame without the call keeps its vectors in registers).
template <class Isa, int N, bool fill>
TMX_FRAME_INLINE typename Lanes<Isa>::V
LookupLanes(typename Lanes<Isa>::V level, typename Lanes<Isa>::V inverseThreshold,
            typename Lanes<Isa>::V tinyLevel, const LanesPass<N>& p, int& missing) {
    using L = Lanes<Isa>;
    level = L::Abs(level);
    level = L::Blend(L::Less(level, tinyLevel), L::Zero(), level);
    typename L::V v = L::Mul(L::Mul(level, inverseThreshold), L::Splat(p.scale));
    v = L::Min(L::Splat(p.lastIndex), v);
    v = L::Max(v, L::Set1(1.0));
    typename L::V a, b, index;
    L::Entries(v, p.entries, a, b, index);
    const int absent = L::Bits(L::Equal(L::Min(a, b), L::Zero()));
    if (fill) {
        if (TMX_UNLIKELY(absent != 0)) FillLanes<Isa, N>(v, p, a, b);
    } else {
        missing |= absent;
    }
    return L::Add(a, L::Mul(L::Sub(v, index), L::Sub(b, a)));
}

// The gate check of lane i: GateCheck of detector.h, repeated here because a
// unit built for a wider set must not instantiate that shared template.
template <int N> inline void GateCheckLane(DetectorBank<N>& bank, int i) {
    if (bank.gatePeak[i] > kGateThreshold) {
        bank.gateActive[i] = 1.0;
        bank.gateInterval[i] = bank.gateOpenInterval;
    } else {
        bank.gateActive[i] = 0.0;
        bank.gateInterval[i] = kShutGateInterval;
    }
    bank.gatePeak[i] = 0.0;
    bank.gateCounter[i] = 0.0;
}

// Vectors that cover N channels (the bank has room for the last one whole).
template <class Isa, int N> constexpr int VectorCount() {
    static_assert((N + Lanes<Isa>::W - 1) / Lanes<Isa>::W * Lanes<Isa>::W <=
                      DetectorBank<N>::kLanes,
                  "the bank holds whole vectors");
    return (N + Lanes<Isa>::W - 1) / Lanes<Isa>::W;
}

// The vectors of one frame of N channels.
template <class Isa, int N> using FrameVectors = typename Lanes<Isa>::V[VectorCount<Isa, N>()];

// The lanes of vector k that hold one of the N channels, as mask bits.
template <class Isa, int N> constexpr int ValidLanes(int k) {
    constexpr int W = Lanes<Isa>::W;
    return N - k * W >= W ? (1 << W) - 1 : (1 << (N - k * W)) - 1;
}

// The peak path of the W lanes at offset o for one frame (PeakGain of
// detector.h, lane by lane), given the lanes' table reads: the new state from
// the old, not yet stored.
template <class Isa> struct PeakStep {
    using L = Lanes<Isa>;
    using V = typename L::V;
    V envelopeHold, envelope, adaptiveReleaseCoef, adaptiveReleaseComplement, smootherHold,
        peakGain;

    template <int N>
    TMX_FRAME_INLINE PeakStep(const DetectorBank<N>& bank, const LanesPass<N>& p, int o,
                              V tableGain) {
        const V one = L::Set1(1.0);
        envelopeHold =
            L::Max(L::Add(tableGain, L::Mul(L::Sub(L::Load(bank.envelopeHold + o), tableGain),
                                            L::Splat(p.envelopeHoldCoef))),
                   tableGain);
        const V oldEnvelope = L::Load(bank.envelope + o);
        const auto envelopeRising = L::Greater(envelopeHold, oldEnvelope);
        envelope = L::Add(
            L::Mul(oldEnvelope, L::Blend(envelopeRising, L::Splat(p.envelopeAttackCoef),
                                         L::Splat(p.envelopeReleaseCoef))),
            L::Mul(envelopeHold, L::Blend(envelopeRising, L::Splat(p.envelopeAttackComplement),
                                          L::Splat(p.envelopeReleaseComplement))));
        adaptiveReleaseCoef = L::Add(L::Splat(p.fastReleaseCoef),
                                     L::Mul(L::Div(one, envelope), L::Splat(p.releaseSpan)));
        adaptiveReleaseComplement = L::Sub(one, adaptiveReleaseCoef);
        smootherHold =
            L::Max(L::Add(tableGain, L::Mul(L::Sub(L::Load(bank.smootherHold + o), tableGain),
                                            L::Splat(p.smootherHoldCoef))),
                   tableGain);
        const V oldPeakGain = L::Load(bank.peakGain + o);
        const auto peakRising = L::Greater(smootherHold, oldPeakGain);
        peakGain = L::Add(
            L::Mul(oldPeakGain, L::Blend(peakRising, L::Splat(p.attackCoef), adaptiveReleaseCoef)),
            L::Mul(smootherHold,
                   L::Blend(peakRising, L::Splat(p.attackComplement), adaptiveReleaseComplement)));
    }

    template <int N> TMX_FRAME_INLINE void Store(DetectorBank<N>& bank, int o) const {
        L::Store(bank.envelopeHold + o, envelopeHold);
        L::Store(bank.envelope + o, envelope);
        L::Store(bank.adaptiveReleaseCoef + o, adaptiveReleaseCoef);
        L::Store(bank.adaptiveReleaseComplement + o, adaptiveReleaseComplement);
        L::Store(bank.smootherHold + o, smootherHold);
        L::Store(bank.peakGain + o, peakGain);
    }

    // Only the open lanes; the others keep their values.
    template <int N> void StoreOpen(DetectorBank<N>& bank, int o, typename L::Mask open) const {
        const auto keep = [&](double* field, V value) {
            L::Store(field + o, L::Blend(open, value, L::Load(field + o)));
        };
        keep(bank.envelopeHold, envelopeHold);
        keep(bank.envelope, envelope);
        keep(bank.adaptiveReleaseCoef, adaptiveReleaseCoef);
        keep(bank.adaptiveReleaseComplement, adaptiveReleaseComplement);
        keep(bank.smootherHold, smootherHold);
        keep(bank.peakGain, peakGain);
    }
};

// One frame over all lanes; x[k] holds the detector inputs of lanes k*W ..
// k*W + W - 1 (0 past N). Stores the state and leaves each lane's gainDivisor
// in divisor[k]. Without `fill`, a frame that reads a table entry not computed
// yet answers false and stores nothing: its caller then runs the frame again
// with `fill`, out of line, so that the common frame makes no call.
template <class Isa, int N, bool fill>
TMX_FRAME_INLINE bool DetectLanes(DetectorBank<N>& bank, const LanesPass<N>& p,
                                  const typename Lanes<Isa>::V (&x)[VectorCount<Isa, N>()],
                                  typename Lanes<Isa>::V (&divisor)[VectorCount<Isa, N>()]) {
    using L = Lanes<Isa>;
    using V = typename L::V;
    constexpr int W = L::W;
    constexpr int K = VectorCount<Isa, N>();
    const V one = L::Set1(1.0);

    // The table reads first: the RMS path's when it is due, then the peak
    // path's (also of vectors whose gates are shut; their answer goes unused).
    V magnitude[K], rmsHold[K], rmsGain[K] = {}, tableGain[K];
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        magnitude[k] = L::Abs(x[k]);
        rmsHold[k] = L::Max(magnitude[k], L::Load(bank.rmsHold + k * W));
    }
    const double rmsCounter = bank.rmsCounter + 1.0;
    const bool rmsDue = rmsCounter > bank.rmsDecimation;
    int missing = 0;
    if (rmsDue) {
        TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
            const V tiny = L::Load(p.tinyLevel + k * W);
            const V hold = L::Blend(L::Less(rmsHold[k], tiny), L::Zero(),
                                    rmsHold[k]); // see LanesPass::tinyLevel
            rmsGain[k] =
                LookupLanes<Isa, N, fill>(L::Mul(hold, L::Set1(kRmsHoldBoost)),
                                          L::Load(p.inverseThreshold + k * W), tiny, p, missing);
        }
    }
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        tableGain[k] = LookupLanes<Isa, N, fill>(x[k], L::Load(p.inverseThreshold + k * W),
                                                 L::Load(p.tinyLevel + k * W), p, missing);
    }
    if (!fill && missing != 0) return false;

    // Holds and the RMS path.
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        L::Store(bank.detectorInput + k * W, x[k]);
        L::Store(bank.rmsHold + k * W, rmsDue ? L::Zero() : rmsHold[k]);
    }
    const V rmsWeight = L::Splat(p.rmsWeight);
    bank.rmsCounter = rmsCounter;
    if (rmsDue) {
        const V rmsCoef = L::Splat(p.rmsCoef);
        TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
            const V gain = rmsGain[k];
            V meanSquare = L::Load(bank.meanSquare + k * W);
            meanSquare =
                L::Add(meanSquare, L::Mul(L::Sub(L::Mul(gain, gain), meanSquare), rmsCoef));
            L::Store(bank.meanSquare + k * W, meanSquare);
            L::Store(bank.rmsPart + k * W, L::Mul(L::Sqrt(L::Abs(meanSquare)), rmsWeight));
        }
        bank.rmsCounter = 1.0;
        bank.rmsStarted = 1.0;
    } else if (bank.rmsStarted == 0.0) {
        TMX_EACH_VECTOR for (int k = 0; k < K; ++k)
            L::Store(bank.rmsPart + k * W,
                     L::Mul(rmsWeight, L::Sqrt(L::Abs(L::Load(bank.meanSquare + k * W)))));
    }

    // Gate: every vector's counters first, then the checks that are due (a
    // few frames in thousands while the gates are open).
    int checks[K], anyChecks = 0;
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        const int o = k * W;
        const V gateCounter = L::Add(L::Load(bank.gateCounter + o), one);
        L::Store(bank.gateCounter + o, gateCounter);
        L::Store(bank.gatePeak + o, L::Max(magnitude[k], L::Load(bank.gatePeak + o)));
        checks[k] = L::Bits(L::Greater(gateCounter, L::Load(bank.gateInterval + o))) &
                    ValidLanes<Isa, N>(k);
        anyChecks |= checks[k];
    }
    if (anyChecks != 0)
        for (int k = 0; k < K; ++k)
            for (int lane = 0; lane < W; ++lane)
                if (checks[k] >> lane & 1) GateCheckLane(bank, k * W + lane);

    // Peak path. With every gate open (the common case), all vectors in one
    // straight run; otherwise vector by vector, a shut lane keeping every
    // value and giving 1. Lanes past N follow their vector.
    typename L::Mask open[K];
    int openBits[K];
    bool allOpen = true;
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        open[k] = L::NotLess(L::Abs(L::Load(bank.gateActive + k * W)), L::Set1(1e-5)); // NaN: open
        openBits[k] = L::Bits(open[k]) & ValidLanes<Isa, N>(k);
        allOpen = allOpen && openBits[k] == ValidLanes<Isa, N>(k);
    }
    V peakGain[K];
    if (allOpen) {
        TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
            const PeakStep<Isa> step(bank, p, k * W, tableGain[k]);
            step.Store(bank, k * W);
            peakGain[k] = step.peakGain;
        }
    } else {
        for (int k = 0; k < K; ++k) {
            peakGain[k] = one;
            if (openBits[k] == 0) continue;
            const PeakStep<Isa> step(bank, p, k * W, tableGain[k]);
            if (openBits[k] == ValidLanes<Isa, N>(k)) {
                step.Store(bank, k * W);
                peakGain[k] = step.peakGain;
            } else {
                step.StoreOpen(bank, k * W, open[k]);
                peakGain[k] = L::Blend(open[k], step.peakGain, one);
            }
        }
    }
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        const int o = k * W;
        const V peakPart = L::Mul(peakGain[k], L::Splat(p.peakWeight));
        L::Store(bank.peakPart + o, peakPart);
        divisor[k] = L::Add(L::Load(bank.rmsPart + o), peakPart);
        L::Store(bank.gainDivisor + o, divisor[k]);
    }
    return true;
}

// Whether the processor rounds to nearest and neither flushes subnormal
// results nor treats subnormal operands as zero (the state a host's audio
// thread normally has): then DivideScale may work tiny lanes in scaled form.
inline bool SubnormalsAsIeee() {
    return (_mm_getcsr() & 0xE040u) == 0;
}

// The lanes DivideScale works in scaled form: 0 < |x| < 2^-960.
template <class Isa>
TMX_FRAME_INLINE typename Lanes<Isa>::Mask TinyLanes(typename Lanes<Isa>::V x) {
    using L = Lanes<Isa>;
    const typename L::V absX = L::Abs(x);
    return L::Both(L::Less(absX, L::Set1(0x1p-960)), L::Greater(absX, L::Zero()));
}

// x / d * g lane by lane, exactly as the vector divide and multiply round it,
// also where x or a result is subnormal. The processor takes each divide or
// multiply with a subnormal operand or result through a slow microcode path
// (tens of times the normal cost), which made a subnormal tail cost several
// times a loud passage; lanes with 0 < |x| < 2^-960 among the `valid` ones
// are therefore worked in units of 2^-1074 (the subnormal spacing) with
// normal numbers only:
//   xs = |x| in those units (the bit pattern of a subnormal is that integer),
//   q  = xs / d rounded to 53 bits; below 2^52 units the true quotient is
//        subnormal and rounds to an integer number of units, which rounding
//        q gives too unless q is exactly halfway (then the plain form runs),
//   y  = the same for q * g, and the result's bits are built from the units.
// d and g must lie well inside the normal range for that; otherwise, and when
// `scaled` is false (see SubnormalsAsIeee), the plain form runs.
template <class Isa>
TMX_FRAME_INLINE typename Lanes<Isa>::V
DivideScale(typename Lanes<Isa>::V x, typename Lanes<Isa>::V d, typename Lanes<Isa>::V g, int valid,
            bool scaled) {
    using L = Lanes<Isa>;
    using V = typename L::V;
    const V absX = L::Abs(x);
    const auto tiny = TinyLanes<Isa>(x);
    const int tinyBits = L::Bits(tiny) & valid;
    if (!scaled || tinyBits == 0) return L::Mul(L::Div(x, d), g);
    // Ordered comparisons: a NaN is out of range.
    const int inRange =
        L::Bits(L::Both(L::Greater(d, L::Set1(0x1p-101)), L::Less(d, L::Set1(0x1p500)))) &
        L::Bits(L::Both(L::Greater(g, L::Set1(0x1p-101)), L::Less(g, L::Set1(0x1p100))));
    if ((tinyBits & ~inRange) != 0) return L::Mul(L::Div(x, d), g);

    const V one = L::Set1(1.0);
    const V half = L::Set1(0.5);
    const V units = L::Set1(0x1p52);                         // 2^-1022 in units of 2^-1074
    const V up = L::Set1(0x1p537), down = L::Set1(0x1p-537); // 2^1074 = up * up
    const auto subnormal = L::Less(absX, L::Set1(0x1p-1022));
    const V xs = L::Blend(subnormal, L::Sub(L::OrBits(absX, units), units),
                          L::Mul(L::Mul(L::Blend(subnormal, one, absX), up), up));
    const V q = L::Div(xs, d);
    const auto qSmall = L::Less(q, units);
    const V qWhole = L::Sub(L::Add(q, units), units); // rounded to an integer
    const V qUnits = L::Blend(qSmall, qWhole, q);
    const V p = L::Mul(qUnits, g);
    const auto pSmall = L::Less(p, units);
    const V pWhole = L::Sub(L::Add(p, units), units);
    const int halfway = (L::Bits(L::Both(qSmall, L::Equal(L::Abs(L::Sub(q, qWhole)), half))) |
                         L::Bits(L::Both(pSmall, L::Equal(L::Abs(L::Sub(p, pWhole)), half))));
    if ((halfway & tinyBits) != 0) return L::Mul(L::Div(x, d), g);

    const V belowSmallest = L::SubBits(L::Add(pWhole, units), units); // the units as bits
    const V normal = L::Mul(L::Mul(L::Blend(pSmall, units, p), down), down);
    const V scaledY =
        L::OrBits(L::Blend(pSmall, belowSmallest, normal), L::AndBits(x, L::Set1(-0.0)));
    const V plainY = L::Mul(L::Div(L::Blend(tiny, L::Zero(), x), d), g);
    return L::Blend(tiny, scaledY, plainY);
}

// DivideScale over the K vectors of a frame of N channels: in the common
// case, no lane tiny, one check for all of them.
template <class Isa, int N>
TMX_FRAME_INLINE void DivideScaleFrame(FrameVectors<Isa, N>& x, const FrameVectors<Isa, N>& d,
                                       const FrameVectors<Isa, N>& g, bool scaled) {
    using L = Lanes<Isa>;
    constexpr int K = VectorCount<Isa, N>();
    int tinyBits = 0;
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        tinyBits |= L::Bits(TinyLanes<Isa>(x[k])) & ValidLanes<Isa, N>(k);
    }
    if (!scaled || tinyBits == 0) {
        TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
            x[k] = L::Mul(L::Div(x[k], d[k]), g[k]);
        }
        return;
    }
    for (int k = 0; k < K; ++k)
        x[k] = DivideScale<Isa>(x[k], d[k], g[k], ValidLanes<Isa, N>(k), scaled);
}

} // namespace
} // namespace tmx
#endif

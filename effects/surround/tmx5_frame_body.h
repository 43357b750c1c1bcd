// The body of a TMX-5 frame for one instruction set (see tmx5_frame.h), for
// the translation units that build each set; like detector_lanes.h, each
// gets its own copy.
#pragma once

#include "effects/common/dsp/detector_lanes.h"
#include "effects/surround/tmx5_frame.h"

#include <immintrin.h>

namespace tmx5 {
namespace {

// The audio path stores the sample variables in pairs (0-1, 2-3, 4-5); they
// are read back as the same pairs, so each load is served by one store, and
// rearranged into detector order: L, R, C, LFE, Ls, Rs.
template <bool film> inline void ChannelPairs(const double* samples, __m128d (&channel)[3]) {
    const __m128d p01 = _mm_loadu_pd(samples);
    const __m128d p23 = _mm_loadu_pd(samples + 2);
    const __m128d p45 = _mm_loadu_pd(samples + 4);
    if (film) {                                   // L C R Ls Rs LFE
        channel[0] = _mm_unpacklo_pd(p01, p23);   // L, R
        channel[1] = _mm_unpackhi_pd(p01, p45);   // C, LFE
        channel[2] = _mm_shuffle_pd(p23, p45, 1); // Ls, Rs
    } else {
        channel[0] = p01;
        channel[1] = p23;
        channel[2] = p45;
    }
}

// The reverse: detector-order pairs back to the sample variables.
template <bool film> inline void StorePairs(const __m128d (&channel)[3], double* samples) {
    if (film) {
        _mm_storeu_pd(samples, _mm_unpacklo_pd(channel[0], channel[1]));       // L, C
        _mm_storeu_pd(samples + 2, _mm_shuffle_pd(channel[0], channel[2], 1)); // R, Ls
        _mm_storeu_pd(samples + 4, _mm_shuffle_pd(channel[2], channel[1], 3)); // Rs, LFE
    } else {
        _mm_storeu_pd(samples, channel[0]);
        _mm_storeu_pd(samples + 2, channel[1]);
        _mm_storeu_pd(samples + 4, channel[2]);
    }
}

// Three channel pairs as the vectors of one set (0 past the sixth lane), and back.
template <class Isa> struct Pack;
template <> struct Pack<tmx::Sse2Isa> {
    static void In(const __m128d (&c)[3], __m128d (&v)[3]) {
        for (int k = 0; k < 3; ++k)
            v[k] = c[k];
    }
    static void Out(const __m128d (&v)[3], __m128d (&c)[3]) {
        for (int k = 0; k < 3; ++k)
            c[k] = v[k];
    }
};
#if defined(__AVX2__)
inline __m256d Join(__m128d low, __m128d high) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}
template <> struct Pack<tmx::Avx2Isa> {
    static void In(const __m128d (&c)[3], __m256d (&v)[2]) {
        v[0] = Join(c[0], c[1]);
        v[1] = Join(c[2], _mm_setzero_pd());
    }
    static void Out(const __m256d (&v)[2], __m128d (&c)[3]) {
        c[0] = _mm256_castpd256_pd128(v[0]);
        c[1] = _mm256_extractf128_pd(v[0], 1);
        c[2] = _mm256_castpd256_pd128(v[1]);
    }
};
#endif
#if defined(__AVX512F__) && defined(__AVX512DQ__) && defined(__AVX512VL__)
template <> struct Pack<tmx::Avx512Isa> {
    static void In(const __m128d (&c)[3], __m512d (&v)[1]) {
        v[0] = _mm512_insertf64x4(_mm512_castpd256_pd512(Join(c[0], c[1])),
                                  Join(c[2], _mm_setzero_pd()), 1);
    }
    static void Out(const __m512d (&v)[1], __m128d (&c)[3]) {
        const __m256d low = _mm512_castpd512_pd256(v[0]);
        c[0] = _mm256_castpd256_pd128(low);
        c[1] = _mm256_extractf128_pd(low, 1);
        c[2] = _mm512_castpd512_pd128(_mm512_shuffle_f64x2(v[0], v[0], 2));
    }
};
#endif

// One frame: sample = sample / gainDivisor * outputGain, channel by channel.
// Without `fill`, false where a table entry was missing (see DetectLanes).
template <class Isa, bool film, bool fill>
TMX_FRAME_INLINE bool RunFrame(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                               double* samples) {
    using L = tmx::Lanes<Isa>;
    constexpr int K = tmx::VectorCount<Isa, kFrameChannels>();
    __m128d channel[3];
    ChannelPairs<film>(samples, channel);
    typename L::V x[K], divisor[K];
    Pack<Isa>::In(channel, x);
    if (!tmx::DetectLanes<Isa, kFrameChannels, fill>(bank, pass.detector->lanes, x, divisor))
        return false;
    typename L::V gain[K];
    TMX_EACH_VECTOR for (int k = 0; k < K; ++k) {
        gain[k] = L::Load(pass.outputGain + k * L::W);
    }
    tmx::DivideScaleFrame<Isa, kFrameChannels>(x, divisor, gain, pass.scaledTiny);
    Pack<Isa>::Out(x, channel);
    StorePairs<film>(channel, samples);
    return true;
}

template <class Isa>
TMX_COLD void FillingFrame(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass,
                           double* samples) {
    if (pass.film)
        RunFrame<Isa, true, true>(bank, pass, samples);
    else
        RunFrame<Isa, false, true>(bank, pass, samples);
}

// The frame that misses a table entry hands over to FillingFrame as its last
// step (a jump, with nothing left to save), so that the common frame needs no
// stack of its own.
template <class Isa>
void Frame(tmx::DetectorBank<kFrameChannels>& bank, const FramePass& pass, double* samples) {
    const bool done = pass.film ? RunFrame<Isa, true, false>(bank, pass, samples)
                                : RunFrame<Isa, false, false>(bank, pass, samples);
    if (TMX_UNLIKELY(!done)) FillingFrame<Isa>(bank, pass, samples);
}

} // namespace
} // namespace tmx5

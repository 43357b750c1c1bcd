/*
 * Tests the audio entry points of a two-channel effect through its AEffect record, namely
 * processReplacing and processDoubleReplacing. They cover frame counts of zero or below, seeded
 * noise with extreme values copied bit for bit, outputs that alias inputs, and null buffer arrays.
 * A last test checks how double sample values written by the effect are rounded to float output.
 * The effect counts calls of its block hook and its per-frame sample hook, and the tests compare
 * those counts with the frames passed in.
 */
#include "tests/fixtures/passthrough_effect.h"
#include "tests/support/fake_host.h"
#include "tests/support/plugin_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

using namespace vst2;

namespace {

// The channel count is read once per process, so every instance here has two.
class AudioPath : public tmxtest::PluginFixture<fixture::TSkarvelEffect> {
  protected:
    // Each test builds its plug-in against the host that FakeHost::Fresh() returns.
    AudioPath() : PluginFixture(FakeHost::Fresh()) {}

    // The seeded Mersenne twister gives the same buffer for a seed on every run, with values in
    // [-2, 2). The first three samples are then overwritten with the smallest denormal, negative
    // infinity and the largest finite value, so the bit-for-bit checks cover them. The vector
    // needs n of at least 3.
    template <typename T> std::vector<T> Noise(size_t n, unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> dist(-2.0, 2.0);
        std::vector<T> v(n);
        for (auto& x : v)
            x = static_cast<T>(dist(random));
        v[0] = std::numeric_limits<T>::denorm_min();
        v[1] = -std::numeric_limits<T>::infinity();
        v[2] = std::numeric_limits<T>::max();
        return v;
    }
};

} // namespace

// The out array swaps a and b, so any write would be visible. For a frame count of 0 or -3, the
// block hook still runs once per call, no sample hook runs and neither buffer changes.
TEST_F(AudioPath, ZeroFramesRunsTheBlockHookOnly) {
    float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
    float* in[] = {a, b};
    float* out[] = {b, a};
    record->processReplacing(record, in, out, 0);
    record->processReplacing(record, in, out, -3);
    EXPECT_EQ(effect->blockCalls, 2);
    EXPECT_EQ(effect->sampleCalls, 0);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(b[0], 5.0f);
}

// memcmp compares bytes, so the denormal and the infinity must survive exactly. sampleCalls counts
// frames rather than channels, so it is 777 for the two channels, and one call gives one block.
TEST_F(AudioPath, FloatAndDoublePassThroughBitForBit) {
    constexpr size_t n = 777;
    auto left = Noise<float>(n, 1), right = Noise<float>(n, 2);
    std::vector<float> outL(n), outR(n);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outL.data(), outR.data()};
    record->processReplacing(record, in, out, static_cast<int32>(n));
    EXPECT_EQ(std::memcmp(outL.data(), left.data(), n * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(outR.data(), right.data(), n * sizeof(float)), 0);
    EXPECT_EQ(effect->sampleCalls, static_cast<long>(n));
    EXPECT_EQ(effect->blockCalls, 1);

    auto dl = Noise<double>(n, 3), dr = Noise<double>(n, 4);
    std::vector<double> dOutL(n), dOutR(n);
    double* dIn[] = {dl.data(), dr.data()};
    double* dOut[] = {dOutL.data(), dOutR.data()};
    record->processDoubleReplacing(record, dIn, dOut, static_cast<int32>(n));
    EXPECT_EQ(std::memcmp(dOutL.data(), dl.data(), n * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(dOutR.data(), dr.data(), n * sizeof(double)), 0);
}

// Trace of frame 0: in reads a[0]=1 and b[0]=4, then the outputs write b[0]=1 and a[0]=4. If
// channel 0 were written before channel 1 was read, a[0] would read back 1 instead of 4.
TEST_F(AudioPath, InPlaceAndSwappedBuffers) {
    std::vector<float> a{1, 2, 3}, b{4, 5, 6};
    float* in[] = {a.data(), b.data()};
    float* out[] = {b.data(), a.data()}; // every input of a frame is read first
    record->processReplacing(record, in, out, 3);
    EXPECT_EQ(a, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(b, (std::vector<float>{1, 2, 3}));
}

// The three calls pass a null second input, then a null input array, then null arrays for both.
// None runs a sample hook, but each still runs the block hook, which gives 3.
TEST_F(AudioPath, MissingBuffersAreSkipped) {
    float a[2] = {1, 2};
    float* in[] = {a, nullptr};
    float* out[] = {a, a};
    record->processReplacing(record, in, out, 2);
    record->processReplacing(record, nullptr, out, 2);
    record->processDoubleReplacing(record, nullptr, nullptr, 2);
    EXPECT_EQ(effect->sampleCalls, 0);
    EXPECT_EQ(effect->blockCalls, 3);
}

namespace {

// Writes the next two values of `values` into the sample variables each frame.
class Writer : public fixture::TSkarvelEffect {
  public:
    // Each frame consumes two doubles, left then right, so `values` must hold 2 n entries for n
    // frames. `next` is never reset.
    void OnSample() override {
        samples[0] = values[next++];
        samples[1] = values[next++];
    }
    const double* values = nullptr;
    size_t next = 0;
};

} // namespace

// A second instance with Writer checks that each double stored in the sample variables reaches the
// float output as the nearest float, with ties going to even.
TEST_F(AudioPath, FloatOutputIsTheNearestFloat) {
    FakeHost::Reset();
    AEffect* writer = VeSTPluginEntry<Writer>(FakeHost::Callback);
    ASSERT_NE(writer, nullptr);
    // The effect is reached from the record's object pointer through AudioEffect and CVeST.
    auto* writerEffect = static_cast<Writer*>(
        VeSTGetEffect(static_cast<CVeST*>(static_cast<AudioEffect*>(writer->object))));
    const double largest = std::numeric_limits<float>::max();
    // The largest float has exponent 127, so floats there are 2^(127-23) = 2^104 apart, and half
    // of that is 2^103.
    const double halfUlp = 0x1p103; // half the spacing of floats at the largest
    const double inf = std::numeric_limits<double>::infinity();
    const float infF = std::numeric_limits<float>::infinity();
    // value, the float expected
    const struct {
        double value;
        float expected;
    } cases[] = {
        {1.0 + 0x1p-24, 1.0f},                            // a tie: to even
        {1.0 + 0x1p-24 + 0x1p-40, 1.0f + 0x1p-23f},       // above the tie: up
        {-(1.0 + 0x1p-23 + 0x1p-24), -(1.0f + 0x1p-22f)}, // a tie: to even
        {largest, std::numeric_limits<float>::max()},
        {largest + halfUlp / 2, std::numeric_limits<float>::max()},
        {-(largest + halfUlp / 2), -std::numeric_limits<float>::max()},
        {largest + halfUlp, infF}, // a tie, and the largest float is odd
        {1e300, infF},
        {-1e300, -infF},
        {inf, infF},
        {1e-50, 0.0f},
        {-1e-50, -0.0f},
        {0x1p-149 * 0.75, std::numeric_limits<float>::denorm_min()},
    };
    // Each case is followed by its negation, so with OnSample's order the left channel gets the
    // case and the right channel gets its negation.
    std::vector<double> values;
    for (const auto& c : cases) {
        values.push_back(c.value);
        values.push_back(-c.value);
    }
    writerEffect->values = values.data();
    const size_t n = std::size(cases);
    std::vector<float> left(n), right(n);
    float* buffers[] = {left.data(), right.data()};
    // The same two arrays are passed as input and as output.
    writer->processReplacing(writer, buffers, buffers, static_cast<int32>(n));
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(left[i], cases[i].expected) << i;
        EXPECT_EQ(right[i], -cases[i].expected) << i;
        // EXPECT_EQ treats 0.0f and -0.0f as equal, so this check is what tells -1e-50 → -0.0f
        // apart from +0.0f.
        EXPECT_EQ(std::signbit(left[i]), std::signbit(cases[i].expected)) << i;
    }
    // Closes the Writer instance this test created itself.
    writer->dispatcher(writer, effClose, 0, 0, nullptr, 0.0f);
}

/*
 * Checks how an effect saves its sliders to a chunk and restores them: a save writes four marker
 * bytes and then sliders 1 to 64 as floats, 260 bytes in all, and a restore checks the marker
 * before copying whatever sliders the given size covers. A restore answers the size it was handed
 * whether or not it took the chunk. The fixture effect's counters show when OnInit and the slider
 * hook ran. The last test drives the file record's TransferValue directly through its idle, write
 * and read modes.
 */
#include "tests/fixtures/passthrough_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the saved bytes out, because the pointer SaveChunk hands back points into the effect's
// own record; a zero or negative size or a null pointer gives an empty vector.
std::vector<unsigned char> Save(fixture::TSkarvelEffect& effect) {
    void* data = nullptr;
    const int32_t size = effect.SaveChunk(&data, false);
    if (size <= 0 || !data) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

} // namespace

TEST(Chunk, SavesMarkerAndSixtyFourSliders) {
    fixture::TSkarvelEffect effect;
    for (int i = 1; i <= 64; ++i)
        effect.sliders[i] = i * 0.5;
    const auto chunk = Save(effect);
    ASSERT_EQ(chunk.size(), 260u);
    const unsigned char marker[] = {0x00, 0x00, 0x7A, 0xC4};
    EXPECT_EQ(std::memcmp(chunk.data(), marker, 4), 0);
    float value;
    // Slider i sits at byte 4 * i, right after the marker, so byte 256 holds slider 64: 64 * 0.5 =
    // 32.
    std::memcpy(&value, &chunk[4 * 64], 4);
    EXPECT_EQ(value, 32.0f);
}

TEST(Chunk, RestoresEverySliderAndIgnoresTrailingBytes) {
    fixture::TSkarvelEffect source;
    for (int i = 1; i <= 64; ++i)
        source.sliders[i] = -i;
    auto chunk = Save(source);
    chunk.push_back(0xAB);
    chunk.push_back(0xCD);

    fixture::TSkarvelEffect target;
    // The two trailing bytes are ignored but still counted in the answer, which is 262 and not
    // 260.
    EXPECT_EQ(target.LoadChunk(chunk.data(), 262, false), 262);
    for (int i = 1; i <= 64; ++i)
        EXPECT_EQ(target.sliders[i], -i);
    EXPECT_EQ(target.initCalls, 1); // the first matching restore runs OnInit first
    EXPECT_EQ(target.sliderCalls, 1);
    target.LoadChunk(chunk.data(), 260, false);
    EXPECT_EQ(target.initCalls, 1); // ...and only the first
    EXPECT_EQ(target.sliderCalls, 2);
}

// Hosts may hand back the very pointer a save gave them, which points into
// the effect's own chunk record.
TEST(Chunk, RestoresFromThePointerASaveHandedOut) {
    fixture::TSkarvelEffect effect;
    for (int i = 1; i <= 64; ++i)
        effect.sliders[i] = i * 0.25;
    void* data = nullptr;
    const int32_t size = effect.SaveChunk(&data, false);
    ASSERT_EQ(size, 260);
    for (int i = 1; i <= 64; ++i)
        effect.sliders[i] = -1.0;
    EXPECT_EQ(effect.LoadChunk(data, size, false), 260);
    for (int i = 1; i <= 64; ++i)
        EXPECT_EQ(effect.sliders[i], i * 0.25) << i;
    EXPECT_EQ(effect.sliderCalls, 1);

    // Again from the record as the restore left it, and from a pointer into
    // its middle (marker not first: nothing restored).
    effect.sliders[3] = 9.0;
    EXPECT_EQ(effect.LoadChunk(effect.ChunkRecord().data.data(), 260, false), 260);
    EXPECT_EQ(effect.sliders[3], 0.75);
    effect.sliders[3] = 9.0;
    // One byte in, the first four bytes are not the marker, so nothing is restored, yet the answer
    // is still the 256 that was passed.
    EXPECT_EQ(effect.LoadChunk(effect.ChunkRecord().data.data() + 1, 256, false), 256);
    EXPECT_EQ(effect.sliders[3], 9.0);
}

TEST(Chunk, RejectedChunksChangeNothingAndAnswerTheirSize) {
    fixture::TSkarvelEffect source;
    auto chunk = Save(source);
    const float wrongMarker = 1000.0f;
    auto wrong = chunk;
    std::memcpy(wrong.data(), &wrongMarker, 4);

    // The chunk is too short for the marker, has the wrong marker, is null, or has a negative or
    // zero size. Each is refused on a fresh effect, and the answer equals the size passed, even
    // -8.
    const struct {
        const void* data;
        int32_t size;
    } cases[] = {{chunk.data(), 3},
                 {wrong.data(), 260},
                 {nullptr, 260},
                 {chunk.data(), -8},
                 {chunk.data(), 0}};
    for (const auto& c : cases) {
        fixture::TSkarvelEffect target;
        target.sliders[1] = 5.0;
        EXPECT_EQ(target.LoadChunk(c.data, c.size, true), c.size);
        EXPECT_EQ(target.sliders[1], 5.0);
        EXPECT_EQ(target.sliderCalls + target.initCalls, 0);
    }
}

TEST(Chunk, ShortChunkRestoresWhatIsPresent) {
    fixture::TSkarvelEffect target;
    const float values[] = {-1000.0f, 7.0f};
    target.sliders[2] = 3.0;
    // Eight bytes hold the marker and slider 1 only, so slider 2 keeps its 3.0.
    EXPECT_EQ(target.LoadChunk(values, 8, false), 8);
    EXPECT_EQ(target.sliders[1], 7.0);
    EXPECT_EQ(target.sliders[2], 3.0);
    EXPECT_EQ(target.sliderCalls, 1);
    // The marker alone still runs the hooks.
    EXPECT_EQ(target.LoadChunk(values, 4, false), 4);
    EXPECT_EQ(target.sliderCalls, 2);
}

TEST(Chunk, NothingSerialisedMeansNoChunk) {
    fixture::TSkarvelEffect effect;
    effect.serialised = 0;
    // A sentinel pointer shows that SaveChunk leaves the out pointer untouched when there is
    // nothing to save.
    void* data = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(effect.SaveChunk(&data, false), 0);
    EXPECT_EQ(data, reinterpret_cast<void*>(0x1234));
}

TEST(FileRecord, TransferFollowsTheMode) {
    CSkarvelFile record;
    double v = 1.5;
    record.TransferValue(v); // idle: nothing
    EXPECT_TRUE(record.data.empty());
    record.mode = CSkarvelFile::kWrite;
    record.position = 2;
    // Writing at position 2 on an empty record pads cells 0 and 1 with zeros and stores the double
    // as a float.
    record.TransferValue(v);
    EXPECT_EQ(record.data, (std::vector<float>{0.0f, 0.0f, 1.5f}));
    record.mode = CSkarvelFile::kRead;
    record.position = 2;
    double read = 0.0;
    record.TransferValue(read);
    EXPECT_EQ(read, 1.5);
    // A read at or past the end leaves both the target and the position as they were, so the
    // position stays 3.
    record.TransferValue(read); // past the end: keeps its value
    EXPECT_EQ(read, 1.5);
    EXPECT_EQ(record.position, 3);
}

// The hand-over between writers and the audio thread.
#include "effects/common/dsp/settings_exchange.h"
#include "effects/common/glue/compressor_handover.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace tmx;

namespace {
struct Set {
    std::array<double, 4096> values{};
    uint64_t sequence = 0;
};
} // namespace

TEST(SettingsExchange, ReaderSeesTheNewestWholeSet) {
    SettingsExchange<Set> exchange;
    // Before any Publish, PickUp returns false and Front still holds a default-constructed Set, so
    // its sequence is 0.
    EXPECT_FALSE(exchange.PickUp());
    EXPECT_EQ(exchange.Front().sequence, 0u);
    for (uint64_t s = 1; s <= 3; ++s) {
        exchange.Back().sequence = s;
        exchange.Publish();
    }
    // Three publishes come before a single pick-up, which returns true and delivers only the last
    // set. A second PickUp with nothing new returns false and leaves Front on sequence 3.
    EXPECT_TRUE(exchange.PickUp());
    EXPECT_EQ(exchange.Front().sequence, 3u); // older sets are simply replaced
    EXPECT_FALSE(exchange.PickUp());
    EXPECT_EQ(exchange.Front().sequence, 3u);
    // The writer's back slot is never the reader's front slot.
    EXPECT_NE(&exchange.Back(), &exchange.Front());
}

// Each of the 4096 values is checked against the set's sequence, so a set the reader sees while it
// is partly written shows values that disagree.
TEST(SettingsExchange, ConcurrentWriterNeverTearsASet) {
    // The writer fills every value of a set with its sequence number; the
    // reader must only ever see sets whose values all agree, in rising order.
    SettingsExchange<Set> exchange;
    constexpr uint64_t kSets = 20000;
    std::thread writer([&] {
        for (uint64_t s = 1; s <= kSets; ++s) {
            Set& back = exchange.Back();
            for (double& v : back.values)
                v = static_cast<double>(s);
            back.sequence = s;
            exchange.Publish();
        }
    });
    uint64_t last = 0;
    bool torn = false;
    // The loop ends once sequence 20000 is seen or a tear is found. PickUp delivers the newest
    // set, so the writer's final Publish is always picked up in the end.
    while (last < kSets && !torn) {
        if (!exchange.PickUp()) {
            std::this_thread::yield();
            continue;
        }
        const Set& front = exchange.Front();
        // Sequences must rise strictly: after last 5, a front of 5 or lower counts as torn.
        torn = front.sequence <= last;
        for (double v : front.values)
            torn = torn || v != static_cast<double>(front.sequence);
        last = front.sequence;
    }
    writer.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(last, kSets);
}

TEST(StateRequests, ClearDropsAnEarlierStartAndPrecedesALaterOne) {
    struct Settings {
        DetectorSettings<2> detector;
    };
    CompressorHandOver<2, Settings> handOver{Settings()};
    // Calling derive fails the test, because no settings change was counted, so these BeginBlock
    // calls only apply state requests.
    const auto derive = [](Settings&) { FAIL() << "no change was counted"; };
    handOver.bank.rmsPart[0] = 3.0;
    handOver.bank.meanSquare[0] = 7.0;
    // A Start followed by a Clear: the Clear drops the earlier Start, so only kClear is reported
    // and both detector fields are zeroed.
    handOver.RequestStart(10, 100);
    handOver.RequestClear();
    EXPECT_EQ(handOver.BeginBlock(derive), StateRequests::kClear);
    EXPECT_EQ(handOver.bank.meanSquare[0], 0.0);
    EXPECT_EQ(handOver.bank.rmsPart[0], 0.0);

    handOver.bank.rmsPart[1] = 3.0;
    handOver.RequestClear();
    // A Clear followed by a Start: both flags are reported, the Clear is applied first, and the
    // Start then sets meanSquare to 1 and gateOpenInterval to 12000.
    handOver.RequestStart(10, 12000);
    EXPECT_EQ(handOver.BeginBlock(derive), StateRequests::kClear | StateRequests::kStart);
    EXPECT_EQ(handOver.bank.meanSquare[1], 1.0);
    EXPECT_EQ(handOver.bank.rmsPart[1], 0.0);
    EXPECT_EQ(handOver.bank.gateOpenInterval, 12000.0);

    handOver.bank.rmsPart[1] = 2.0;
    handOver.RequestStart(10, 11025);
    EXPECT_EQ(handOver.BeginBlock(derive), StateRequests::kStart); // start keeps the rest
    EXPECT_EQ(handOver.bank.rmsPart[1], 2.0);
    EXPECT_EQ(handOver.meters.rmsPart[1], 2.0);
    // With no request pending, BeginBlock returns 0.
    EXPECT_EQ(handOver.BeginBlock(derive), 0u);
}

// The editor, the host's parameter thread and the audio thread at once: the
// editor drags faders and flips the toggle while the host automates the
// threshold and the audio runs. Run under ThreadSanitizer
// (CMAKE_CXX_FLAGS=-fsanitize=thread) it shows the hand-overs free of data races; in
// any build it checks that the audio stays finite and that the editor's copy
// and the sliders agree once the threads have stopped.
#include "effects/stereo/tmx2_effect.h"
#include "tests/editors/editor_host.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace tmx2;

TEST(Tmx2EditorThreads, EditorHostAndAudioShareTheSlidersSafely) {
    EditorHost<TSkarvelEffect> host;
    ASSERT_TRUE(host.opened);
    TSkarvelEffect& e = *host.effect;
    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};

    std::thread audio([&] {
        constexpr int kFrames = 256;
        std::vector<double> left(kFrames), right(kFrames);
        double* channels[2] = {left.data(), right.data()};
        int block = 0;
        while (!stop.load()) {
            for (int i = 0; i < kFrames; ++i) {
                left[i] = (i / 24) % 2 ? 0.9 : -0.9;
                right[i] = 0.5 * left[i];
            }
            host.record->processDoubleReplacing(host.record, channels, channels, kFrames);
            for (int i = 0; i < kFrames; ++i)
                if (!std::isfinite(left[i]) || !std::isfinite(right[i])) finite = false;
            ++block;
        }
    });
    std::thread automation([&] {
        int step = 0;
        while (!stop.load()) {
            host.record->setParameter(host.record, 0, static_cast<float>(step % 41) / 40.0f);
            host.record->getParameter(host.record, 4);
            ++step;
        }
    });

    // Drags over threshold, knee and link, and toggle clicks, a redraw each.
    const struct { double x, y; } targets[] = {{200, 48}, {319, 168}, {260, 288}, {127, 287}};
    for (int round = 0; round < 60; ++round) {
        const auto& t = targets[round % 4];
        host.Mouse(t.x, t.y, 0);
        host.Redraw();
        host.Mouse(t.x - (round % 7), t.y, 1);
        host.Redraw();
        host.Redraw();
        host.Release();
    }
    stop = true;
    audio.join();
    automation.join();

    EXPECT_TRUE(finite.load());
    host.Mouse(0, 0, 0);
    host.Redraw();
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(e.sliderCopy[n], e.sliders[n]) << n;
    EXPECT_EQ(e.sliders[kKnee], 30.0);
}

// One full redraw of a compressor's editor on the offscreen frame, as the
// editor's thread runs it 30 times a second: at rest, and while a fader is
// dragged (each redraw then recomputes the settings, and for the knee the
// gain table).
// Prints the time of one redraw and the share of a UI thread that 30 redraws
// a second take. Target: under 3 ms per redraw.
#if TMX_BENCH_SURROUND
#include "effects/surround/tmx5_effect.h"
using Effect = tmx5::TSkarvelEffect;
#else
#include "effects/stereo/tmx2_effect.h"
using Effect = tmx2::TSkarvelEffect;
#endif
#include "tests/support/fake_host.h"
#include "tests/support/plugin_instance.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// The effect started with its editor open offscreen, and some reduction on
// every channel so the meters draw bars.
class Editor : public tmxtest::PluginInstance<Effect> {
  public:
    Editor() : tmxtest::PluginInstance<Effect>(FakeHost::Callback, 48000.0f, 512) {
        opened = OpenEditor();
        auto& meters = effect->handOver.meters;
        meters.rmsWeight = 0.5;
        for (int c = 0; c < record->numInputs; ++c) {
            meters.gainDivisor[c] = 1.5 + 0.1 * c;
            meters.rmsPart[c] = 0.8;
        }
    }

    bool opened = false;
};

void Report(benchmark::State& state, double seconds) {
    const double msPerRedraw = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_redraw"] = msPerRedraw;
    state.counters["ui_share_30_per_s_%"] = msPerRedraw * 30.0 / 1000.0 * 100.0;
}

// drag: press over the fader whose row is at faderY and move it every redraw.
void Run(benchmark::State& state, bool drag, double faderY) {
    Editor editor;
    if (!editor.opened) {
        state.SkipWithError("editor did not open");
        return;
    }
    editor.effect->mouseX = 200;
    editor.effect->mouseY = faderY + 8;
    editor.effect->mouseButtons = 0;
    editor.Redraw(); // hover: armed
    if (drag) editor.effect->mouseButtons = 1;
    double seconds = 0.0;
    int step = 0;
    for (auto _ : state) {
        if (drag) editor.effect->mouseX = 150 + (step++ % 150); // a new value each redraw
        const auto start = std::chrono::steady_clock::now();
        editor.Redraw();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, seconds);
}

// Rows of the first fader (threshold) and of the knee fader, whose every new
// value makes UpdateParameters rebuild the gain table.
constexpr double kThresholdY = 40;
#if TMX_BENCH_SURROUND
constexpr double kKneeY = 210;
#else
constexpr double kKneeY = 160;
#endif

void BM_RedrawAtRest(benchmark::State& state) {
    Run(state, false, kThresholdY);
}
void BM_RedrawDraggingThreshold(benchmark::State& state) {
    Run(state, true, kThresholdY);
}
void BM_RedrawDraggingKnee(benchmark::State& state) {
    Run(state, true, kKneeY);
}

BENCHMARK(BM_RedrawAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawDraggingThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawDraggingKnee)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// vsthost PLUGIN window [--seconds S] [--mouse SCRIPT] [--param I=V ...]
//
// Shows the editor as a DAW does: a top-level window of the editor's size,
// shown, passed to effEditOpen, then the window's events handled and
// effEditIdle called every kIdleMs until the window is closed, S seconds have
// passed (0: no limit) or the process gets SIGINT/SIGTERM. Then effEditClose
// before the window goes. A mouse script is sent to the editor's window as
// the window system's own events, one step every kStepMs and two idle calls
// (wait N: N steps); once the last step has had its time, the parameters are
// printed and the command ends.
#include "commands.h"
#include "host_window.h"
#include "mouse_script.h"
#include "tool_session.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>

namespace tmx::host {

namespace {

constexpr int kIdleMs = 20;
constexpr int kStepMs = 40; // more than one redraw period of our plug-ins

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

} // namespace

int RunWindow(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kWindowOptions, &line, &error)) return Fail(error);
    if (!line.positional.empty()) return Fail("window takes no further words");
    double seconds = 0.0;
    if (!line.Real("seconds", 0.0, 1e6, 0.0, &seconds, &error)) return Fail(error);
    std::vector<MouseStep> script;
    const auto mouse = line.options.find("mouse");
    if (mouse != line.options.end() && !ParseMouseScript(mouse->second, &script, &error))
        return Fail(error);

    auto plugin = OpenForTool(pluginPath, 44100.0, 512);
    if (!plugin) return 1;
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);
    const auto rect = plugin->EditorRect();
    if (!rect) return Fail("the plug-in has no editor (effEditGetRect answered nothing)");
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    auto window = HostWindow::Create(width, height, plugin->EffectName().text, &error);
    if (!window) return Fail(error);
    if (!plugin->EditorOpen(window->ParentForEditor()))
        return Fail("the plug-in refused to open its editor in the window");
    std::printf("window: 0x%lx %dx%d, editor open\n", window->Id(), width, height);
    std::fflush(stdout);

    stopRequested = 0;
    auto previousInt = std::signal(SIGINT, RequestStop);
    auto previousTerm = std::signal(SIGTERM, RequestStop);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto nextIdle = start;
    auto nextStep = start + std::chrono::milliseconds(kStepMs);
    size_t stepIndex = 0;
    long idles = 0;
    long idlesForStep = 0; // idle calls the next step waits for as well
    const char* reason = "closed by the window manager";
    bool failed = false;
    while (window->HandleEvents()) {
        const auto now = Clock::now();
        if (seconds > 0.0 && now - start >= std::chrono::duration<double>(seconds)) {
            reason = "time up";
            break;
        }
        if (stopRequested) {
            reason = "stopped by signal";
            break;
        }
        const bool stepDue = now >= nextStep && idles >= idlesForStep;
        if (!script.empty() && stepIndex == script.size() && stepDue) {
            // The last step has had its time (a closing wait its N steps).
            PrintParameters(*plugin);
            std::fflush(stdout);
            reason = "mouse script done";
            break;
        }
        if (stepIndex < script.size() && stepDue) {
            const MouseStep& step = script[stepIndex++];
            std::printf("mouse: %s\n", DescribeMouseStep(step).c_str());
            if (step.kind != MouseStep::kWait && !window->SendMouse(step)) {
                reason = "a mouse step could not be sent to the editor's window";
                failed = true;
                break;
            }
            const int steps = step.kind == MouseStep::kWait ? std::max(step.redraws, 1) : 1;
            nextStep = now + std::chrono::milliseconds(kStepMs * steps);
            // On a slow machine the idle calls fall behind the clock: a step
            // also waits for two of them per 40 ms, so that the plug-in
            // redraws (and reads the mouse) in between.
            idlesForStep = idles + 2 * steps;
            std::fflush(stdout);
        }
        if (now >= nextIdle) {
            plugin->EditorIdle();
            ++idles;
            nextIdle = now + std::chrono::milliseconds(kIdleMs);
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now()).count();
        window->WaitForEvents(static_cast<int>(wait > 0 ? wait : 0));
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    plugin->EditorClose();
    window.reset();
    std::printf("window: %s after %s; editor closed\n", reason,
                Counted(idles, "idle call").c_str());
    return failed ? 1 : 0;
}

} // namespace tmx::host

// vsthost PLUGIN.so editor OUT.png [--redraws N] [--mouse SCRIPT] [--param I=V ...]
//
// Opens the editor without a parent window, so the plug-in paints into an
// offscreen image, plays the mouse script, lets the plug-in redraw N times and
// saves what the editor shows through the snapshot request (offscreen_editor.h).
//
// A redraw is one idle call after a pause of kRedrawPause: the plug-ins
// redraw from their idle at most 30 times a second, timed by their own
// millisecond clock, so each idle after such a pause is one redraw.
#include "commands.h"
#include "mouse_script.h"
#include "tool_session.h"
#include "vst/offscreen_editor.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace tmx::host {

namespace {

constexpr std::chrono::milliseconds kRedrawPause(35);

void Redraw(LoadedPlugin& plugin, int count) {
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(kRedrawPause);
        plugin.EditorIdle();
    }
}

bool SendMouse(LoadedPlugin& plugin, const MouseStep& step) {
    double event[3] = {step.x, step.y, static_cast<double>(step.buttons)};
    return plugin.Dispatch(vst2::effVendorSpecific, kOffscreenMouse, step.kind, event) != 0;
}

} // namespace

int RunEditor(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kEditorOptions, &line, &error)) return Fail(error);
    if (line.positional.size() != 1) return Fail("editor wants one output file: OUT.png");
    const std::string outPath = line.positional[0];
    long redraws = 0;
    if (!line.Int("redraws", 0, 100000, 1, &redraws, &error)) return Fail(error);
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
    std::printf("editor: %dx%d\n", width, height);
    if (!plugin->EditorOpen(nullptr))
        return Fail("the plug-in refused to open its editor offscreen");

    int status = 0;
    Redraw(*plugin, 1); // the first paint, and the plug-in's idle running
    for (const MouseStep& step : script) {
        std::printf("mouse: %s\n", DescribeMouseStep(step).c_str());
        if (step.kind == MouseStep::kWait) {
            Redraw(*plugin, step.redraws);
        } else if (!SendMouse(*plugin, step)) {
            status = Fail("the plug-in refused the mouse request");
            break;
        }
    }
    if (status == 0) {
        Redraw(*plugin, static_cast<int>(redraws));
        std::printf("redraws: %ld\n", redraws);
        char* path = const_cast<char*>(outPath.c_str());
        if (plugin->Dispatch(vst2::effVendorSpecific, kOffscreenSnapshot, 0, path) == 0)
            status = Fail("the plug-in did not write the snapshot " + outPath);
        else
            std::printf("snapshot: %s (%dx%d)\n", outPath.c_str(), width, height);
    }
    plugin->EditorClose();
    return status;
}

} // namespace tmx::host

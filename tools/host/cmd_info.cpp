// vsthost PLUGIN.so info
#include "commands.h"
#include "tool_session.h"

namespace tmx::host {

// Opens the plug-in at the chosen rate and block size, applies each --param in order, then prints
// its description and its parameters.
int RunInfo(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kInfoOptions, &line, &error)) return Fail(error);
    if (!line.positional.empty()) return Fail("info takes no further words");
    double rate = 0.0;
    long block = 0;
    // Defaults are 44100 Hz and a 512-frame block.
    if (!line.Real("rate", 1000.0, 768000.0, 44100.0, &rate, &error) ||
        !line.Int("block", 1, 65536, 512, &block, &error))
        return Fail(error);
    auto plugin = OpenForTool(pluginPath, rate, static_cast<int>(block));
    // A failed open returns exit code 1 without a message from this function.
    if (!plugin) return 1;
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);
    PrintDescription(*plugin);
    PrintParameters(*plugin);
    return 0;
}

} // namespace tmx::host

// vsthost: loads a VST 2.4 plug-in .so the way a DAW does and drives it from
// the command line (usage text in command_options.cpp). Exit code 0 on
// success, 1 on error.
#include "command_options.h"
#include "commands.h"
#include "tool_session.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h") {
        std::fputs(tmx::host::kUsage, words.empty() ? stderr : stdout);
        return words.empty() ? 1 : 0;
    }
    if (words[0] == "gen-signal") return tmx::host::RunGenSignal({words.begin() + 1, words.end()});
    if (words.size() < 2) {
        std::fputs(tmx::host::kUsage, stderr);
        return 1;
    }
    const std::string& plugin = words[0];
    const std::string& command = words[1];
    const std::vector<std::string> rest(words.begin() + 2, words.end());
    if (command == "info") return tmx::host::RunInfo(plugin, rest);
    if (command == "render") return tmx::host::RunRender(plugin, rest);
    if (command == "chunk") return tmx::host::RunChunk(plugin, rest);
    if (command == "bench") return tmx::host::RunBench(plugin, rest);
    if (command == "editor") return tmx::host::RunEditor(plugin, rest);
    if (command == "window") return tmx::host::RunWindow(plugin, rest);
    tmx::host::Fail("unknown command '" + command + "'");
    std::fputs(tmx::host::kUsage, stderr);
    return 1;
}

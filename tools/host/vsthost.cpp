// vsthost: loads a VST 2.4 plug-in .so the way a DAW does and drives it from
// the command line. See usage text below; exit code 0 on success, 1 on error.
#include "commands.h"
#include "tool_session.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage:\n"
    "  vsthost PLUGIN.so info [--rate R] [--block N] [--param I=V ...]\n"
    "  vsthost PLUGIN.so render IN.wav OUT.wav [--param I=V ...] [--block N] [--double]\n"
    "  vsthost PLUGIN.so chunk save FILE [--param I=V ...] [--program]\n"
    "  vsthost PLUGIN.so chunk load FILE [--program]\n"
    "  vsthost PLUGIN.so bench [--seconds S] [--block N] [--rate R] [--runs K] [--double]\n"
    "                          [--param I=V ...]\n"
    "  vsthost PLUGIN.so editor OUT.png [--redraws N] [--mouse SCRIPT] [--param I=V ...]\n"
    "  vsthost PLUGIN.so window [--seconds S] [--param I=V ...]\n"
    "  vsthost gen-signal OUT.wav [--channels C] [--seconds S] [--rate R]\n";

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h") {
        std::fputs(kUsage, words.empty() ? stderr : stdout);
        return words.empty() ? 1 : 0;
    }
    if (words[0] == "gen-signal") return tmx::host::RunGenSignal({words.begin() + 1, words.end()});
    if (words.size() < 2) {
        std::fputs(kUsage, stderr);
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
    std::fputs(kUsage, stderr);
    return 1;
}

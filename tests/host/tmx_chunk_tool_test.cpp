// Both plug-ins' chunks through vsthost as a user moves them: each plug-in
// takes back the chunks it saved with every parameter at 0 or at 1, exactly,
// and refuses the other plug-in's chunks and a text file (exit code 1).
#include "run_vsthost.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tmx::host {
namespace {

struct Plugin {
    const char* path;
    int parameters;
};
const Plugin kTmx2 = {TMX_PLUGIN_PATH, 10};
const Plugin kTmx5 = {TMX5_PLUGIN_PATH, 15};

// The "param N: ..." lines of the tool's output.
std::string ParameterLines(const std::string& output) {
    std::istringstream in(output);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("param ", 0) == 0) lines += line + "\n";
    return lines;
}

class TmxChunkTool : public ScratchFolderTest {
  protected:
    // Saves `plugin`'s chunk with every parameter at `value` into `file`;
    // answers the parameter lines that setting shows.
    std::string Save(const Plugin& plugin, const char* value, const std::string& file) {
        std::vector<std::string> params;
        for (int i = 0; i < plugin.parameters; ++i) {
            params.push_back("--param");
            params.push_back(std::to_string(i) + "=" + value);
        }
        std::vector<std::string> save = {plugin.path, "chunk", "save", file};
        save.insert(save.end(), params.begin(), params.end());
        const RunResult saved = RunVsthost(save);
        EXPECT_EQ(saved.exitCode, 0) << saved.output;
        std::vector<std::string> info = {plugin.path, "info"};
        info.insert(info.end(), params.begin(), params.end());
        return ParameterLines(RunVsthost(info).output);
    }
};

TEST_F(TmxChunkTool, EachTakesItsOwnAndRefusesTheOthers) {
    for (const char* value : {"0", "1"}) {
        for (const Plugin* plugin : {&kTmx2, &kTmx5}) {
            const Plugin* other = plugin == &kTmx2 ? &kTmx5 : &kTmx2;
            const std::string file = File(std::string("chunk") + value);
            const std::string shown = Save(*plugin, value, file);
            ASSERT_FALSE(shown.empty());

            const RunResult own = RunVsthost({plugin->path, "chunk", "load", file});
            EXPECT_EQ(own.exitCode, 0) << own.output;
            EXPECT_NE(own.output.find("plug-in answered 260\n"), std::string::npos) << own.output;
            EXPECT_EQ(ParameterLines(own.output), shown) << plugin->path << " " << value;

            const RunResult foreign = RunVsthost({other->path, "chunk", "load", file});
            EXPECT_EQ(foreign.exitCode, 1) << foreign.output;
            EXPECT_NE(foreign.output.find("vsthost: error: the plug-in refused the chunk in "),
                      std::string::npos)
                << foreign.output;
            EXPECT_EQ(ParameterLines(foreign.output), "") << foreign.output;
        }
    }
    std::ofstream(File("notes.txt")) << std::string(16384, 'a');
    for (const Plugin* plugin : {&kTmx2, &kTmx5})
        EXPECT_EQ(RunVsthost({plugin->path, "chunk", "load", File("notes.txt")}).exitCode, 1);
}

} // namespace
} // namespace tmx::host

// What each vsthost command takes on its command line, and the usage text
// that lists it: each command parses with its set from here, and a test holds
// the usage text to these sets.
#pragma once

#include <set>
#include <string>

namespace tmx::host {

struct CommandOptions {
    std::set<std::string> values;   // "--name VALUE"
    std::set<std::string> switches; // "--name"
    bool params = false;            // "--param INDEX=VALUE", repeatable
};

extern const CommandOptions kInfoOptions;
extern const CommandOptions kRenderOptions;
extern const CommandOptions kChunkOptions; // --param for "chunk save" only
extern const CommandOptions kBenchOptions;
extern const CommandOptions kEditorOptions;
extern const CommandOptions kWindowOptions;
extern const CommandOptions kGenSignalOptions;

// Every command with every option, and what the words stand for.
extern const char kUsage[];

} // namespace tmx::host

// Argument parsing for vsthost: positional words, "--name value" options,
// "--flag" switches and repeatable "--param INDEX=VALUE". Unknown options,
// missing values and malformed numbers are errors, reported by message.
#pragma once

#include "command_options.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tmx::host {

struct ParamSetting {
    int index;
    float value; // normalised 0..1
};

struct CommandLine {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options; // without the leading "--"
    std::set<std::string> flags;
    std::vector<ParamSetting> params;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    // The option's value parsed as a number within [min, max], or fallback
    // when absent. False (and a message) when present but not such a number.
    bool Int(const std::string& name, long min, long max, long fallback, long* out,
             std::string* error) const;
    bool Real(const std::string& name, double min, double max, double fallback, double* out,
              std::string* error) const;
};

// valueOptions take one argument; flagOptions none; "--param" is always known.
bool ParseCommandLine(const std::vector<std::string>& args,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, CommandLine* out,
                      std::string* error);
// The same with a command's sets; "--param" is unknown to a command that
// takes none.
bool ParseCommandLine(const std::vector<std::string>& args, const CommandOptions& options,
                      CommandLine* out, std::string* error);

bool ParseLong(const std::string& text, long* out);
bool ParseReal(const std::string& text, double* out);

} // namespace tmx::host

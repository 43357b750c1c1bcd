// What the vsthost commands share: loading with a given rate and block size,
// applying --param settings, printing the plug-in's description and
// parameters, and reporting an error.
#pragma once

#include "command_line.h"
#include "loaded_plugin.h"

#include <memory>
#include <string>
#include <vector>

namespace tmx::host {

// Prints "vsthost: error: message" to stderr and answers exit code 1.
int Fail(const std::string& message);
// Prints "vsthost: warning: message" to stderr.
void Warn(const std::string& message);
// "1 frame", "0 frames", "2 frames": a count and its noun, plural unless one.
std::string Counted(long long count, const std::string& noun);

// Loads and starts the plug-in; null (after printing why) on failure.
std::unique_ptr<LoadedPlugin> OpenForTool(const std::string& path, double sampleRate,
                                          int blockSize);

// Sets each parameter; false when an index is out of range.
bool ApplyParams(LoadedPlugin& plugin, const std::vector<ParamSetting>& params, std::string* error);

// The header lines of "info": names, version, ID, channels, flags, delay.
void PrintDescription(LoadedPlugin& plugin);
// One line per parameter: index, name, long name, display, label, value.
void PrintParameters(LoadedPlugin& plugin);

std::string DescribeFlags(int flags);
std::string FourCharText(int id); // 'abcd', unprintable bytes as '.'

} // namespace tmx::host

// The vsthost commands. Each takes the words after the command name, prints
// to stdout, reports errors on stderr and answers the process exit code.
#pragma once

#include <string>
#include <vector>

namespace tmx::host {

int RunInfo(const std::string& pluginPath, const std::vector<std::string>& args);
int RunRender(const std::string& pluginPath, const std::vector<std::string>& args);
int RunChunk(const std::string& pluginPath, const std::vector<std::string>& args);
int RunBench(const std::string& pluginPath, const std::vector<std::string>& args);
int RunEditor(const std::string& pluginPath, const std::vector<std::string>& args);
int RunWindow(const std::string& pluginPath, const std::vector<std::string>& args);
int RunGenSignal(const std::vector<std::string>& args);

} // namespace tmx::host

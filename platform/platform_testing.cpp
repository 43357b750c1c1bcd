/*
 * Holds the two test overrides, the module name and the debug-log path, in statics created on
 * first use and guarded by one mutex. An empty string in either one means there is no override.
 * CutModuleName applies the kMaxModulePath limit to real names and to overridden names alike.
 */
#include "platform/platform_testing.h"

#include "platform/platform.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& TestingMutex() {
    static std::mutex m;
    return m;
}
std::string& TestingModuleName() {
    static std::string name;
    return name;
}
std::string& TestingLogPath() {
    static std::string path;
    return path;
}

} // namespace

std::string CutModuleName(std::string name) {
    // With kMaxModulePath at 260, a 300-character name keeps its first 259 characters.
    if (name.size() > static_cast<size_t>(kMaxModulePath - 1)) name.resize(kMaxModulePath - 1);
    return name;
}

bool ModuleNameForTesting(std::string& name) {
    std::lock_guard<std::mutex> lock(TestingMutex());
    if (TestingModuleName().empty()) return false;
    name = CutModuleName(TestingModuleName());
    return true;
}

void SetModuleFileNameForTesting(const std::string& name) {
    std::lock_guard<std::mutex> lock(TestingMutex());
    TestingModuleName() = name;
}

std::string DebugLogPathOr(const char* standard) {
    std::lock_guard<std::mutex> lock(TestingMutex());
    return TestingLogPath().empty() ? std::string(standard) : TestingLogPath();
}

void SetDebugLogPathForTesting(const std::string& path) {
    std::lock_guard<std::mutex> lock(TestingMutex());
    TestingLogPath() = path;
}

} // namespace platform

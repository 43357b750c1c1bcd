// The few operating-system services the runtime needs, behind one small
// interface so that another back end (Windows) can replace platform_posix.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Longest module file name kept, terminator included (the Windows limit).
constexpr int kMaxModulePath = 260;

// The plug-in library's module handle, recorded when the library is loaded.
void* ModuleHandle();

// Full file name of the module that holds `handle`, cut to kMaxModulePath - 1
// characters; empty when it cannot be found.
std::string ModuleFileName(void* handle);

// Lets tests pretend the module lives elsewhere (an empty name restores the
// real one).
void SetModuleFileNameForTesting(const std::string& name);

// A runtime path ('\' and '/' both separators) as the file system wants it.
std::string FileSystemPath(const std::string& path);

// Appends the names of the plain files of `folder` (a runtime path with a
// trailing separator) to `names`, in listing order; dot-names, folders and
// entries that cannot be inspected are skipped.
void ListPlainFiles(const std::string& folder, std::vector<std::string>& names);

// Where debug-log lines go: the root of the file system unless a test moved it.
std::string DebugLogPath();
void SetDebugLogPathForTesting(const std::string& path);

// A short audible signal; answers non-zero when it was given.
int Beep(int frequencyHz, int durationMs);

// The runtime's millisecond clock (its origin is the back end's choice).
int32_t MilliClock();

} // namespace platform

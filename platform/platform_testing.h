// What both platform back ends share: a module file name cut to the Windows
// limit, and the places tests may move (module name, debug-log path). Only for
// the back-end files.
#pragma once

#include <string>

namespace platform {

// name cut to kMaxModulePath - 1 characters.
std::string CutModuleName(std::string name);

// True (with the name, cut) while a test pretends the module lives elsewhere.
bool ModuleNameForTesting(std::string& name);

// The debug log's path: the one a test set, else `standard`.
std::string DebugLogPathOr(const char* standard);

} // namespace platform

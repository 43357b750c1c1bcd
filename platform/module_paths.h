// Paths below the plug-in's own folder, small path and text helpers, folder
// listing and the debug log. Paths are byte strings; '\' and '/' both count as
// separators everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool SameText(const std::string& a, const std::string& b);
bool SameTextNoCase(const std::string& a, const std::string& b);
bool StartsWith(const std::string& prefix, const std::string& text);
bool EndsWith(const std::string& suffix, const std::string& text);

bool IsSeparator(char c);
bool HasLeadingSeparator(const std::string& path);
bool HasTrailingSeparator(const std::string& path);
std::string AddTrailingSeparator(const std::string& path);
std::string AddLeadingSeparator(const std::string& path);
std::string StripLeadingSeparator(const std::string& path);
int32_t LastSeparatorPos(const std::string& path);
std::string PathDirectory(const std::string& path);
std::string PathFileName(const std::string& path);
std::string PathExtension(const std::string& path);

// The module's full file name for a module handle.
std::string ModuleFilePath(void* handle);
// The plug-in's folder, separator kept; empty when the name has no separator.
std::string ModuleDirectory();
// The plug-in's folder followed by `path` less one leading separator.
std::string ModuleRelativePath(const std::string& path);

// Appends the names of the plain files of `folder` (given with a trailing
// separator) to `names`, in listing order; dot-names are skipped. Answers 0.
int ListFiles(const std::string& folder, std::vector<std::string>& names);

// Appends one line to the debug log, then beeps. Answers the beep's result,
// or 0 when the log cannot be opened.
int DebugLog(const std::string& text);

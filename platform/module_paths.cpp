/*
 * Text and path helpers over byte strings, plus the plug-in's own folder, folder listing and the
 * debug log, which hand their work to the platform interface. Separator tests accept '\' and '/',
 * but AddLeadingSeparator and AddTrailingSeparator always add '\'. ModuleRelativePath builds on
 * ModuleDirectory, which is the directory part of the loaded module's file name.
 */
#include "platform/module_paths.h"

#include "platform/platform.h"

#include <cstdio>

bool SameText(const std::string& a, const std::string& b) {
    return a == b;
}

// Folds only ASCII A-Z; every other byte, including those above 127, must match exactly. Strings
// of different lengths fail before any byte is compared.
bool SameTextNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The prefix comes first, then the text. An empty prefix matches any text. A prefix longer than
// the text fails before compare is reached.
bool StartsWith(const std::string& prefix, const std::string& text) {
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The size test comes first so that text.size() - suffix.size() cannot wrap below zero.
bool EndsWith(const std::string& suffix, const std::string& text) {
    return suffix.size() <= text.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasLeadingSeparator(const std::string& path) {
    return !path.empty() && IsSeparator(path[0]);
}

bool HasTrailingSeparator(const std::string& path) {
    return !path.empty() && IsSeparator(path.back());
}

std::string AddTrailingSeparator(const std::string& path) {
    return HasTrailingSeparator(path) ? path : path + "\\";
}

std::string AddLeadingSeparator(const std::string& path) {
    return HasLeadingSeparator(path) ? path : "\\" + path;
}

std::string StripLeadingSeparator(const std::string& path) {
    return HasLeadingSeparator(path) ? path.substr(1) : path;
}

// Counts down from the end so the unsigned index never passes zero. For example, "a\b/c" gives 3,
// and a path with no separator gives -1.
int32_t LastSeparatorPos(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return static_cast<int32_t>(i - 1);
    return -1;
}

std::string PathDirectory(const std::string& path) {
    const int32_t pos = LastSeparatorPos(path);
    // Keeps the separator, so "dir\file.txt" gives "dir\".
    return pos < 0 ? std::string() : path.substr(0, static_cast<size_t>(pos) + 1);
}

std::string PathFileName(const std::string& path) {
    // The -1 for a path with no separator becomes 0, so the whole path is returned. A path ending
    // in a separator gives an empty name.
    return path.substr(static_cast<size_t>(LastSeparatorPos(path) + 1));
}

std::string PathExtension(const std::string& path) {
    // Searches the whole path, not just the file name, so "a.b\c" gives ".b\c". The dot is kept in
    // the result.
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ModuleFilePath(void* handle) {
    return platform::ModuleFileName(handle);
}

std::string ModuleDirectory() {
    return PathDirectory(ModuleFilePath(platform::ModuleHandle()));
}

std::string ModuleRelativePath(const std::string& path) {
    // Drops one leading separator because a non-empty ModuleDirectory already ends in one. A path
    // that starts with two separators keeps the second.
    return ModuleDirectory() + StripLeadingSeparator(path);
}

int ListFiles(const std::string& folder, std::vector<std::string>& names) {
    platform::ListPlainFiles(folder, names);
    // Answers 0 whether or not the folder could be read.
    return 0;
}

int DebugLog(const std::string& text) {
    // Opens and closes the log in append mode for each line, so no handle stays open between
    // calls.
    FILE* log = std::fopen(platform::DebugLogPath().c_str(), "a");
    if (!log) return 0;
    std::fprintf(log, "%s\n", text.c_str());
    std::fclose(log);
    return platform::Beep(2000, 200);
}

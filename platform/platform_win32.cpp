// Win32 back end of the platform interface.
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "platform/resident_memory.h"

#include <windows.h>

#include <ctime>

namespace {

// Stored by DllMain, which the loader calls before anything else of the DLL.
HMODULE loadedModule = nullptr;

} // namespace

// Keeps the module handle for every reason the loader calls with and never
// refuses a load.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)reason;
    (void)reserved;
    loadedModule = instance;
    return 1;
}

namespace platform {
namespace {

// In an executable (the tests) no DllMain runs: then the module is the one
// that holds this code.
HMODULE ModuleHoldingThisCode() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleHoldingThisCode), &module);
    return module;
}

} // namespace

void* ModuleHandle() {
    return loadedModule ? loadedModule : ModuleHoldingThisCode();
}

std::string ModuleFileName(void* handle) {
    std::string testing;
    if (ModuleNameForTesting(testing)) return testing;
    if (!handle) return std::string();
    char name[kMaxModulePath] = {};
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(handle), name, kMaxModulePath);
    if (length == 0) return std::string();
    // A name that fills the buffer is cut (and not always terminated).
    return std::string(name,
                       length < static_cast<DWORD>(kMaxModulePath) ? length : kMaxModulePath - 1);
}

// The system takes '\' and '/' alike.
std::string FileSystemPath(const std::string& path) {
    return path;
}

std::string DebugLogPath() {
    return DebugLogPathOr("\\lorq.log.txt");
}

void ListPlainFiles(const std::string& folder, std::vector<std::string>& names) {
    // The pattern needs a separator before the wildcard; the status query
    // takes the folder as given, so a folder without its trailing separator
    // yields nothing, as everywhere.
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    const std::string pattern = folder + (separated || folder.empty() ? "*" : "\\*");
    WIN32_FIND_DATAA entry;
    const HANDLE listing = FindFirstFileA(pattern.c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name.empty() || name[0] == '.') continue;
        const DWORD attributes = GetFileAttributesA((folder + name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        names.push_back(name);
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
}

int Beep(int frequencyHz, int durationMs) {
    return ::Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs)) ? 1 : 0;
}

// The C runtime's clock: milliseconds since the process started.
int32_t MilliClock() {
    return static_cast<int32_t>(std::clock());
}

// Win32 has no call that makes fresh pages resident as it commits them:
// MEM_COMMIT only charges them (each is zero-filled at its first access, a
// page fault), PrefetchVirtualMemory reads paged-out pages in without adding
// them to the working set, and VirtualLock, which does fault them in, locks
// no more than the process's minimum working set allows (50 pages by
// default), which a plug-in has no business raising in its host. So each
// page is written once here.
void* AllocateResident(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block) return nullptr;
    WriteEveryPage(block, bytes);
    return block;
}

void FreeResident(void* block, std::size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace platform

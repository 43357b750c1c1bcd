// The Windows loader: LoadLibrary, entry point looked up as VSTPluginMain,
// then main; a bare name is the file in the current folder.
#include "plugin_library.h"

#include <windows.h>

namespace tmx::host {

namespace {

// A bare name (no folder, no drive) as the file in the current folder: with
// a bare name LoadLibrary would search the program's folder, the system
// folders and PATH, and might load another DLL of that name.
std::string InCurrentFolder(const std::string& path) {
    if (path.find_first_of("/\\:") != std::string::npos) return path;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : ".\\" + path;
}

} // namespace

bool PluginLibrary::Open(const std::string& path, std::string* error) {
    Close();
    HMODULE module = LoadLibraryA(InCurrentFolder(path).c_str());
    if (module == nullptr) {
        if (error != nullptr)
            *error = "cannot load " + path + ": error " + std::to_string(GetLastError());
        return false;
    }
    for (const char* name : {"VSTPluginMain", "main"}) {
        FARPROC symbol = GetProcAddress(module, name);
        if (symbol != nullptr) {
            handle_ = module;
            entry_ = reinterpret_cast<EntryPoint>(reinterpret_cast<void (*)()>(symbol));
            entryName_ = name;
            return true;
        }
    }
    FreeLibrary(module);
    if (error != nullptr) *error = "no entry point (VSTPluginMain or main) in " + path;
    return false;
}

void PluginLibrary::Close() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    entry_ = nullptr;
    entryName_.clear();
}

} // namespace tmx::host

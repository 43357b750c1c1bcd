// The Windows loader: LoadLibrary, entry point looked up as VSTPluginMain,
// then main.
#include "plugin_library.h"

#include <windows.h>

namespace tmx::host {

bool PluginLibrary::Open(const std::string& path, std::string* error) {
    Close();
    HMODULE module = LoadLibraryA(path.c_str());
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

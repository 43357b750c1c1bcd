#include "plugin_library.h"

#include <dlfcn.h>

namespace tmx::host {

bool PluginLibrary::Open(const std::string& path, std::string* error) {
    Close();
    dlerror(); // clear any stale message
    // Libraries stay mapped after dlclose, as many hosts keep them: a plug-in's
    // process-wide state lives once per process, and leak reports can still
    // name the library's code.
    // A name without a slash is a file in the current folder, as a user
    // typing it means: dlopen itself would search the library path instead.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* why = dlerror();
            *error = "cannot load " + path + ": " + (why != nullptr ? why : "unknown error");
        }
        return false;
    }
    for (const char* name : {"VSTPluginMain", "main"}) {
        void* symbol = dlsym(handle, name);
        if (symbol != nullptr) {
            handle_ = handle;
            // dlsym hands out object pointers; POSIX guarantees the conversion.
            entry_ = reinterpret_cast<EntryPoint>(symbol);
            entryName_ = name;
            return true;
        }
    }
    dlclose(handle);
    if (error != nullptr) *error = "no entry point (VSTPluginMain or main) in " + path;
    return false;
}

void PluginLibrary::Close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    entry_ = nullptr;
    entryName_.clear();
}

} // namespace tmx::host

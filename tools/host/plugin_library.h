// A plug-in library opened the way a host opens it: on Linux dlopen with
// RTLD_NOW | RTLD_LOCAL, on Windows LoadLibrary (plugin_library_win32.cpp);
// entry point looked up as VSTPluginMain, then main. Owns the handle, which is
// closed when the object goes away. Failure is reported
// by return values and a message, never by exceptions.
#pragma once

#include "vst/vst2_abi.h"

#include <string>
#include <utility>

namespace tmx::host {

using EntryPoint = vst2::AEffect*(VST_CALL*)(vst2::HostCallback host);

class PluginLibrary {
  public:
    PluginLibrary() = default;
    ~PluginLibrary() { Close(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    PluginLibrary(PluginLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)),
          entry_(std::exchange(other.entry_, nullptr)), entryName_(std::move(other.entryName_)) {}
    PluginLibrary& operator=(PluginLibrary&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
            entry_ = std::exchange(other.entry_, nullptr);
            entryName_ = std::move(other.entryName_);
        }
        return *this;
    }

    // Opens path and finds the entry point; a bare name (no folder) is the
    // file in the current folder, never one the loader's search finds. On
    // failure answers false, leaves nothing open and puts the reason into
    // *error (when error is not null).
    bool Open(const std::string& path, std::string* error);
    void Close();

    bool IsOpen() const { return handle_ != nullptr; }
    EntryPoint Entry() const { return entry_; }
    // "VSTPluginMain" or "main": the symbol the entry point was found under.
    const std::string& EntryName() const { return entryName_; }

  private:
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
    std::string entryName_;
};

} // namespace tmx::host

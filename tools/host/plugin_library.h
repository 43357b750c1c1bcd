// A plug-in shared object opened the way a Linux host opens it: dlopen with
// RTLD_NOW | RTLD_LOCAL, entry point looked up as VSTPluginMain, then main.
// Owns the handle; dlclose runs when the object goes away. Failure is reported
// by return values and a message, never by exceptions.
#pragma once

#include "vst/vst2_abi.h"

#include <string>

namespace tmx::host {

using EntryPoint = vst2::AEffect*(VST_CALL*)(vst2::HostCallback host);

class PluginLibrary {
  public:
    PluginLibrary() = default;
    ~PluginLibrary() { Close(); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;
    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;

    // Opens path and finds the entry point. On failure answers false, leaves
    // nothing open and puts the reason into *error (when error is not null).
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

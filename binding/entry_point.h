// The plug-in library's exported entry points. A plug-in's own source file
// defines them for its effect class with VEST_PLUGIN_ENTRY(Class):
// VSTPluginMain, the same routine again under the name "main" (which C++ does
// not allow as a function name with this signature, so it is given as an
// assembler label) and MAIN. In-process tests call VeSTPluginEntry directly.
#pragma once

#include "binding/callbacks.h"
#include "runtime/skarvel.h"
#include "vst/vest_api.h"

#include <memory>

// Builds the effect object and its adapter; answers the AEffect the host
// drives, or null (with everything made destroyed again) when no adapter could
// be made or memory ran out: nothing is thrown through the host.
template <class Effect> vst2::AEffect* VeSTPluginEntry(vst2::HostCallback host) noexcept {
    try {
        VeSTCallbacks table;
        InitCallbackTable(&table);
        std::unique_ptr<Effect> effect(new Effect());
        CVeST* adapter = VeSTCreate(effect.get(), &table, host, 1,
                                    static_cast<int32_t>(effect->sliderDefs.size()));
        if (!adapter) return nullptr;
        effect->adapter = adapter;
        effect.release(); // the adapter owns it now
        return VeSTGetAEffect(adapter);
    } catch (...) {
        return nullptr;
    }
}

#define VEST_EXPORT extern "C" __attribute__((visibility("default")))

// A Windows DLL exports "main" through its module-definition file
// (binding/exports.def) as a second name of VSTPluginMain.
#if defined(_WIN32)
#define VEST_MAIN_ALIAS
#else
#define VEST_MAIN_ALIAS                                                                            \
    VEST_EXPORT vst2::AEffect* VeSTMainAlias(vst2::HostCallback host) __asm__("main");             \
    vst2::AEffect* VeSTMainAlias(vst2::HostCallback host) {                                        \
        return VSTPluginMain(host);                                                                \
    }
#endif

#define VEST_PLUGIN_ENTRY(EffectClass)                                                             \
    VEST_EXPORT vst2::AEffect* VST_CALL VSTPluginMain(vst2::HostCallback host) {                   \
        return VeSTPluginEntry<EffectClass>(host);                                                 \
    }                                                                                              \
    VEST_MAIN_ALIAS                                                                                \
    VEST_EXPORT vst2::AEffect* VST_CALL MAIN(vst2::HostCallback host) {                            \
        return VSTPluginMain(host);                                                                \
    }

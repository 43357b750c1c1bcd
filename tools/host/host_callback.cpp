/*
 * Routes each plug-in's calls to the host callback to the HostContext that owns it. A process-wide
 * map, guarded by one mutex, maps registered AEffect pointers to contexts. A thread-local pointer
 * set by EntryScope catches calls made before the effect is registered. Calls that find neither
 * get 2400 for the version and 0 for everything else.
 */
#include "host_callback.h"

#include <mutex>
#include <unordered_map>

namespace tmx::host {

namespace {

// Function-local statics are built on first use, so the mutex and map exist whenever a callback
// arrives.
std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<vst2::AEffect*, HostContext*>& Registry() {
    static std::unordered_map<vst2::AEffect*, HostContext*> registry;
    return registry;
}

// Being thread-local, an entry point running on another thread never sees this thread's loading
// context.
thread_local HostContext* loadingContext = nullptr;

// A registered effect wins. A null or unregistered effect falls back to the loading context, which
// may itself be null.
HostContext* FindContext(vst2::AEffect* effect) {
    if (effect != nullptr) {
        // The lock covers only the lookup, so Answer runs without holding it.
        std::lock_guard<std::mutex> lock(RegistryMutex());
        const auto found = Registry().find(effect);
        if (found != Registry().end()) return found->second;
    }
    return loadingContext;
}

} // namespace

vst2::intptr VST_CALL HostCallback(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                   vst2::intptr value, void* ptr, float opt) {
    HostContext* context = FindContext(effect);
    if (context != nullptr) return context->Answer(effect, opcode, index, value, ptr, opt);
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

void RegisterEffect(vst2::AEffect* effect, HostContext* context) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // Registering an already registered effect replaces its context.
    Registry()[effect] = context;
}

void UnregisterEffect(vst2::AEffect* effect) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().erase(effect);
}

// Keeping the previous context lets nested scopes restore it in reverse order.
EntryScope::EntryScope(HostContext* context) : previous_(loadingContext) {
    loadingContext = context;
}

EntryScope::~EntryScope() {
    loadingContext = previous_;
}

} // namespace tmx::host

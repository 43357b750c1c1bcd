// The host callback handed to plug-ins, and how it finds its HostContext.
//
// A plug-in may call the host before its AEffect exists (typically asking the
// VST version inside the entry point, with a null effect pointer). While an
// EntryScope is alive on a thread, calls from that thread whose effect is not
// registered go to the scope's context. After the entry point, the AEffect is
// registered and calls are routed by their effect pointer. A call nobody can
// place is answered like a bare VST 2.4 host: version 2400, 0 for the rest.
#pragma once

#include "host_context.h"

namespace tmx::host {

vst2::intptr VST_CALL HostCallback(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                   vst2::intptr value, void* ptr, float opt);

// Routes calls of one effect to context until UnregisterEffect.
void RegisterEffect(vst2::AEffect* effect, HostContext* context);
void UnregisterEffect(vst2::AEffect* effect);

// Marks the time the entry point runs on this thread (see above).
class EntryScope {
  public:
    explicit EntryScope(HostContext* context);
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

  private:
    HostContext* previous_;
};

} // namespace tmx::host

// Flat functions over the adapter: making it, and reaching its AEffect, its
// effect object and its bus and identity fields. The runtime and the binding
// reach the adapter through these (and the other flat headers), never through
// the adapter class itself.
#pragma once

#include "vst/vest_callbacks.h"
#include "vst/vst2_abi.h"

#include <cstdint>

class CVeST;
class TSkarvel; // the effect object; the adapter only holds and hands back its address

// Makes an adapter for the effect, or answers null when the host answers 0 to
// its version request or memory runs out (the effect then stays the caller's).
CVeST* VeSTCreate(TSkarvel* effect, const VeSTCallbacks* table, vst2::HostCallback host,
                  int32_t programs, int32_t params);

// Adapter access; each answers 0 or null for a null adapter.
vst2::AEffect* VeSTGetAEffect(CVeST* adapter);
TSkarvel* VeSTGetEffect(CVeST* adapter);
int32_t VeSTGetNumInputs(CVeST* adapter);
int32_t VeSTGetNumOutputs(CVeST* adapter);
int VeSTSetNumInputs(CVeST* adapter, int32_t count);
int VeSTSetNumOutputs(CVeST* adapter, int32_t count);
int VeSTSetUniqueID(CVeST* adapter, int32_t id);
int VeSTProgramsAreChunks(CVeST* adapter, bool state);

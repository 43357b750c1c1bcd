// The key code handed to views, laid out as the VST 2.4 interface's
// VstKeyCode so an editor can pass a host's key code straight through.
// Declared here once; the plug-in interface header includes this file rather
// than declaring its own.
#pragma once

#include <cstdint>

#ifndef TMX_VST_KEY_CODE_DECLARED
#define TMX_VST_KEY_CODE_DECLARED
struct VstKeyCode {
    int32_t character = 0; // the character typed (Latin-1 / ASCII), 0 for none
    uint8_t virt = 0;      // virtual key of a key without a character, 0 for none
    uint8_t modifier = 0;  // bits: 1 shift, 2 alternate, 4 command, 8 control
};
#endif

namespace VSTGUI {
enum VstModifierBits : uint8_t {
    kModifierShift = 1,
    kModifierAlternate = 2,
    kModifierCommand = 4,
    kModifierControl = 8,
};
} // namespace VSTGUI

// The VST 2.4 binary interface as hosts see it: record layouts, opcode numbers
// and flags. Our own declarations, written from the published facts; shared by
// the plug-in side and the test host. Layout mistakes would pass both sides, so
// the record sizes are checked below.
#pragma once

#include "gui/key_code.h"

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// On Windows every entry point uses the cdecl convention so that calls between host and plug-in
// agree on 32-bit builds.
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst2 {

using int32 = int32_t;
using intptr = intptr_t;

// Declared ahead because every callback type below takes an AEffect pointer.
struct AEffect;

using HostCallback = intptr(VST_CALL*)(AEffect* effect, int32 opcode, int32 index, intptr value,
                                       void* ptr, float opt);
using DispatcherProc = intptr(VST_CALL*)(AEffect* effect, int32 opcode, int32 index, intptr value,
                                         void* ptr, float opt);
using ProcessProc = void(VST_CALL*)(AEffect* effect, float** inputs, float** outputs, int32 frames);
using ProcessDoubleProc = void(VST_CALL*)(AEffect* effect, double** inputs, double** outputs,
                                          int32 frames);
using SetParameterProc = void(VST_CALL*)(AEffect* effect, int32 index, float value);
using GetParameterProc = float(VST_CALL*)(AEffect* effect, int32 index);

constexpr int32 kEffectMagic = 0x56737450; // 'VstP'

constexpr int32 FourCC(char a, char b, char c, char d) {
    // Packs four characters into one int32 with the first in the top byte, so
    // FourCC('\x01','\x02','\x03','\x04') is 0x01020304. Going through unsigned char keeps '\x80'
    // as 0x80 rather than a sign-extended value that would set all upper bits.
    return static_cast<int32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// The record the host holds for the plug-in. Field order and padding must match the interface
// exactly; the checks at the end of this file fix its offsets for both pointer sizes.
struct AEffect {
    int32 magic;
    DispatcherProc dispatcher;
    ProcessProc process; // old accumulating call, unused
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32 numPrograms;
    int32 numParams;
    int32 numInputs;
    int32 numOutputs;
    int32 flags;
    intptr resvd1;
    intptr resvd2;
    int32 initialDelay;
    int32 realQualities;
    int32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32 uniqueID;
    int32 version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // Pads the record to its fixed size: on 64-bit it starts at 136, and 136 + 56 gives the
    // checked 192; on 32-bit, 88 + 56 gives 144.
    char future[56];
};

// Single bits combined into AEffect::flags. An editor together with replacing processing gives 1 |
// 16 = 17.
enum EffectFlags : int32 {
    effFlagsHasEditor = 1,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
    effFlagsIsSynth = 256,
    effFlagsNoSoundInStop = 512,
    effFlagsCanDoubleReplacing = 4096,
};

// Requests from the host to the plug-in (dispatcher opcodes).
enum EffectOpcode : int32 {
    // The numbers are fixed by the interface, and gaps are simply opcodes not listed here, so no
    // value may be renumbered.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effGetProgramNameIndexed = 29,
    effGetPlugCategory = 35,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effStartProcess = 71,
    effStopProcess = 72,
};

// Requests from the plug-in to the host.
enum HostOpcode : int32 {
    // These go through HostCallback as its opcode argument. Like the effect opcodes, the numbers
    // are fixed and have gaps.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterGetLanguage = 38,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Text sizes, terminator included. Hosts are never asked how large their
// buffers are, so nothing longer is ever written. Parameter texts: what
// plug-ins commonly write and hosts allow for, names of up to 16 characters,
// labels and displays of up to 24.
constexpr int kParamNameLen = 17;
constexpr int kParamLabelLen = 25;
constexpr int kParamDisplayLen = 25;
// The callback buffers of kCallbackTextLen bytes are larger than every limit here, so text must be
// cut to these sizes before it reaches the host. A 24-byte program name holds at most 23
// characters.
constexpr int kMaxProgNameLen = 24;
constexpr int kMaxEffectNameLen = 32;
constexpr int kMaxVendorStrLen = 64;
constexpr int kMaxProductStrLen = 64;

// Eight doubles put timeSigNumerator at 8 × 8 = 64, and six int32 after it give 64 + 24 = 88
// bytes, the sizes checked below.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    int32 smpteOffset;
    int32 smpteFrameRate;
    int32 samplesToNextClock;
    int32 flags;
};

// Bits of VstTimeInfo::flags, which combine. Playing with a valid tempo is 2 | 1024 = 1026.
enum TimeInfoFlags : int32 {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 2,
    kVstTransportCycleActive = 4,
    kVstTransportRecording = 8,
    kVstAutomationWriting = 64,
    kVstAutomationReading = 128,
    kVstNanosValid = 256,
    kVstPpqPosValid = 512,
    kVstTempoValid = 1024,
    kVstBarsValid = 2048,
    kVstCyclePosValid = 4096,
    kVstTimeSigValid = 8192,
    kVstSmpteValid = 16384,
    kVstClockValid = 32768,
};

// A VstEvent's type tells which record layout the event really has: VstMidiEvent for the MIDI
// type, VstMidiSysexEvent for sysex.
enum EventType : int32 { kVstMidiType = 1, kVstSysExType = 6 };

// A generic header shared by the event records below, which begin with the same four fields. The
// 16 data bytes bring it to 32 bytes, the size of a MIDI event.
struct VstEvent {
    int32 type;
    int32 byteSize;
    int32 deltaFrames;
    int32 flags;
    char data[16];
};

struct VstEvents {
    int32 numEvents;
    intptr reserved;
    // Since the array is declared with two entries, the record's size does not reflect its real
    // length. On 64-bit it is 4 + 4 padding + 8 + 16 = 32 bytes; on 32-bit it is 4 + 4 + 8 = 16.
    VstEvent* events[2]; // really numEvents entries
};

// Six int32 fields (24 bytes), four MIDI bytes and four single chars make exactly 32 bytes,
// matching VstEvent.
struct VstMidiEvent {
    int32 type;
    int32 byteSize;
    int32 deltaFrames;
    int32 flags;
    int32 noteLength;
    int32 noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// On 64-bit, five int32 fields end at 20 and padding moves resvd1 to 24, so three 8-byte fields
// give 48. On 32-bit, 20 + 3 × 4 = 32.
struct VstMidiSysexEvent {
    int32 type;
    int32 byteSize;
    int32 deltaFrames;
    int32 flags;
    int32 dumpBytes;
    intptr resvd1;
    char* sysexDump;
    intptr resvd2;
};

// VstParameterProperties flags.
enum ParameterFlags : int32 {
    // Bits of VstParameterProperties::flags, which can be combined; each names which of the step
    // and range fields below are meant to be read.
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
};

// Its 152 bytes add up as follows: 3 floats (12), a label (64), 5 int32 (20), a short label (8), 4
// int16 (8), a category label (24) and 16 bytes of future space.
struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    int32 flags;
    int32 minInteger;
    int32 maxInteger;
    int32 stepInteger;
    int32 largeStepInteger;
    char shortLabel[8];
    int16_t displayIndex;
    int16_t category;
    int16_t numParametersInCategory;
    int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

// The key code record is shared with the editor kit, which declares it once.
using VstKeyCode = ::VstKeyCode;

// The order is top, left, bottom, right rather than position and size, so a rectangle of width w
// and height h is {0, 0, h, w}.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert(sizeof(VstParameterProperties) == 152, "VstParameterProperties layout");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
static_assert(sizeof(ERect) == 8, "ERect layout");
static_assert(sizeof(VstKeyCode) == 8, "VstKeyCode layout");
// Each check applies only when pointers have the matching size, so on 64-bit only the 64-bit lines
// can fail. Padding after magic and flags puts processReplacing at 120 there.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "AEffect layout (64-bit)");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, processReplacing) == 120,
              "AEffect layout (64-bit)");
static_assert(sizeof(void*) != 8 || offsetof(AEffect, future) == 136, "AEffect layout (64-bit)");
static_assert(sizeof(void*) != 8 || sizeof(VstEvents) == 32, "VstEvents layout (64-bit)");
static_assert(sizeof(void*) != 8 || sizeof(VstMidiSysexEvent) == 48, "sysex layout (64-bit)");
// With 4-byte pointers there is no padding, so processReplacing lands at 80 and the record is 144
// bytes.
static_assert(sizeof(void*) != 4 || sizeof(AEffect) == 144, "AEffect layout (32-bit)");
static_assert(sizeof(void*) != 4 || offsetof(AEffect, processReplacing) == 80,
              "AEffect layout (32-bit)");
static_assert(sizeof(void*) != 4 || offsetof(AEffect, future) == 88, "AEffect layout (32-bit)");
static_assert(sizeof(void*) != 4 || sizeof(VstEvents) == 16, "VstEvents layout (32-bit)");
static_assert(sizeof(void*) != 4 || sizeof(VstMidiSysexEvent) == 32, "sysex layout (32-bit)");
#if defined(_WIN32)
// Windows aligns doubles to 8 bytes on both architectures (i386 Linux to 4).
static_assert(alignof(VstTimeInfo) == 8, "VstTimeInfo alignment (Windows)");
#endif

} // namespace vst2

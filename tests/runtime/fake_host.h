// A host callback for tests: answers what a test sets and records what the
// plug-in asked for.
#pragma once

#include "vst/vst2_abi.h"

#include <vector>

// There is one instance per process, reached through Get, so its state carries over from test to
// test until Reset puts every field back to its default.
struct FakeHost {
    vst2::intptr versionAnswer = 2400;
    vst2::VstTimeInfo* timeInfo = nullptr;
    vst2::intptr eventsAnswer = 1;
    std::vector<vst2::int32> opcodes;
    std::vector<vst2::VstMidiEvent> sentMidi;
    vst2::int32 lastTimeMask = 0;

    static FakeHost& Get() {
        static FakeHost host;
        return host;
    }
    // Records every opcode first. A time request stores its value argument as the mask and answers
    // the timeInfo pointer, which is null until a test sets one. An events request keeps a copy of
    // the MIDI event only when exactly one is sent.
    static vst2::intptr VST_CALL Callback(vst2::AEffect*, vst2::int32 opcode, vst2::int32,
                                          vst2::intptr value, void* ptr, float) {
        FakeHost& host = Get();
        host.opcodes.push_back(opcode);
        switch (opcode) {
        case vst2::audioMasterVersion:
            return host.versionAnswer;
        case vst2::audioMasterGetTime:
            host.lastTimeMask = static_cast<vst2::int32>(value);
            return reinterpret_cast<vst2::intptr>(host.timeInfo);
        case vst2::audioMasterProcessEvents: {
            auto* events = static_cast<vst2::VstEvents*>(ptr);
            if (events->numEvents == 1 && events->events[0]->type == vst2::kVstMidiType)
                host.sentMidi.push_back(
                    *reinterpret_cast<vst2::VstMidiEvent*>(events->events[0]));
            return host.eventsAnswer;
        }
        default:
            return 0;
        }
    }
    static void Reset() { Get() = FakeHost(); }
};

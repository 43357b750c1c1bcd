/*
 * Implements the host services by forwarding to the adapter: settings through its base-class
 * getters, transport through time info requested with a mask naming the wanted fields, and other
 * requests through callHost with the matching opcode. Outgoing MIDI and SysEx are built on the
 * stack and sent as a one-event list that lives only for the call. Incoming MIDI is read from the
 * ring that CVeST::processEvents fills, with midiReadIndex following midiWriteIndex.
 */
#include "vst/host_services.h"

#include "vst/vest.h"

#include <cstring>

using namespace vst2;

namespace {

VstTimeInfo* TimeInfo(CVeST* adapter, int32 mask) {
    // The host may answer null, which every reader below turns into 0.
    return adapter ? adapter->getTimeInfo(mask) : nullptr;
}

// The adapter is not checked here; each caller has already refused a null one.
bool SendOneEvent(CVeST* adapter, VstEvent* event) {
    VstEvents list;
    std::memset(&list, 0, sizeof list);
    // The list carries one event; the second pointer slot is cleared so nothing past it is read as
    // an event.
    list.numEvents = 1;
    list.events[0] = event;
    list.events[1] = nullptr;
    return adapter->sendVstEventsToHost(&list);
}

} // namespace

float VeSTGetSampleRate(CVeST* adapter) {
    return adapter ? adapter->getSampleRate() : 0.0f;
}

int32_t VeSTGetBlockSize(CVeST* adapter) {
    return adapter ? adapter->getBlockSize() : 0;
}

double VeSTGetTempo(CVeST* adapter) {
    const VstTimeInfo* info = TimeInfo(adapter, kVstTempoValid);
    return info ? info->tempo : 0.0;
}

int32_t VeSTIsRecording(CVeST* adapter) {
    const VstTimeInfo* info = TimeInfo(adapter, kVstTransportRecording);
    // Answers 1 only when the host reports the recording flag in flags; a host without time info
    // gives 0.
    return info && (info->flags & kVstTransportRecording) ? 1 : 0;
}

int32_t VeSTIsPlaying(CVeST* adapter) {
    const VstTimeInfo* info = TimeInfo(adapter, kVstTransportPlaying);
    return info && (info->flags & kVstTransportPlaying) ? 1 : 0;
}

double VeSTGetPpqPos(CVeST* adapter) {
    const VstTimeInfo* info = TimeInfo(adapter, kVstPpqPosValid);
    return info ? info->ppqPos : 0.0;
}

double VeSTGetBarStartPos(CVeST* adapter) {
    const VstTimeInfo* info = TimeInfo(adapter, kVstBarsValid);
    return info ? info->barStartPos : 0.0;
}

int32_t VeSTGetTimeSignature(CVeST* adapter, double* tempo, double* numerator,
                             double* denominator) {
    // Tempo and time signature are requested together in a single host call; each out pointer is
    // optional.
    const VstTimeInfo* info = TimeInfo(adapter, kVstTempoValid | kVstTimeSigValid);
    if (!info) return 0;
    if (tempo) *tempo = info->tempo;
    if (numerator) *numerator = info->timeSigNumerator;
    if (denominator) *denominator = info->timeSigDenominator;
    return 1;
}

bool VeSTUpdateDisplay(CVeST* adapter) {
    return adapter && adapter->updateDisplay();
}

int32_t VeSTSetInitialDelay(CVeST* adapter, int32_t delay) {
    if (!adapter) return 0;
    adapter->setInitialDelay(delay);
    return 1;
}

int32_t VeSTIsSynth(CVeST* adapter, bool state) {
    if (!adapter) return 0;
    adapter->isSynth(state);
    return 1;
}

int32_t VeSTSetParameterAutomated(CVeST* adapter, int32_t index, double value) {
    if (!adapter) return 0;
    // The value is narrowed to float and passed on without clamping, unlike CVeST::getParameter.
    adapter->setParameterAutomated(index, static_cast<float>(value));
    return 1;
}

int32_t VeSTGetCurrentProcessLevel(CVeST* adapter) {
    // The host's answer is truncated to 32 bits.
    return adapter ? static_cast<int32_t>(adapter->callHost(audioMasterGetCurrentProcessLevel)) : 0;
}

int32_t VeSTBeginEdit(CVeST* adapter, int32_t index) {
    if (!adapter) return 0;
    adapter->callHost(audioMasterBeginEdit, index);
    return 1;
}

int32_t VeSTAutomate(CVeST* adapter, int32_t index, double value) {
    if (!adapter) return 0;
    adapter->callHost(audioMasterAutomate, index, 0, nullptr, static_cast<float>(value));
    return 1;
}

int32_t VeSTEndEdit(CVeST* adapter, int32_t index) {
    if (!adapter) return 0;
    adapter->callHost(audioMasterEndEdit, index);
    return 1;
}

bool VeSTSendSysex(CVeST* adapter, int32_t deltaFrames, char* dump, int32_t dumpBytes) {
    if (!adapter) return false;
    VstMidiSysexEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = kVstSysExType;
    event.byteSize = 32; // the record's documented size on 32-bit hosts
    event.deltaFrames = deltaFrames;
    event.dumpBytes = dumpBytes;
    event.sysexDump = dump;
    return SendOneEvent(adapter, reinterpret_cast<VstEvent*>(&event));
}

bool VeSTSendMidi(CVeST* adapter, int32_t deltaFrames, int32_t status, int32_t data1,
                  int32_t data2) {
    if (!adapter) return false;
    VstMidiEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = deltaFrames;
    // Each byte keeps the low 8 bits of its argument, so status 0x190 sends 0x90; the fourth byte
    // stays zero from the memset.
    event.midiData[0] = static_cast<char>(status & 0xFF);
    event.midiData[1] = static_cast<char>(data1 & 0xFF);
    event.midiData[2] = static_cast<char>(data2 & 0xFF);
    return SendOneEvent(adapter, reinterpret_cast<VstEvent*>(&event));
}

int32_t VeSTReceiveMidi(CVeST* adapter, int32_t* deltaFrames, int32_t* status, int32_t* data1,
                        int32_t* data2) {
    // All four out pointers are required; if any is null nothing is read or consumed.
    if (!adapter || !deltaFrames || !status || !data1 || !data2) return 0;
    // Equal indices mean the ring is empty; the outputs are zeroed so the caller never sees stale
    // values.
    if (adapter->midiReadIndex == adapter->midiWriteIndex) {
        *deltaFrames = *status = *data1 = *data2 = 0;
        return 0;
    }
    const VstMidiEvent& record = adapter->midiRing[static_cast<size_t>(adapter->midiReadIndex)];
    *deltaFrames = record.deltaFrames;
    *status = static_cast<unsigned char>(record.midiData[0]);
    *data1 = static_cast<unsigned char>(record.midiData[1]);
    *data2 = static_cast<unsigned char>(record.midiData[2]);
    // One event is consumed per call and the index wraps at kMidiRingLength, so a caller loops
    // until 0 to drain the ring.
    if (++adapter->midiReadIndex == kMidiRingLength) adapter->midiReadIndex = 0;
    return 1;
}

int32_t VeSTGetHostLanguage(CVeST* adapter) {
    return adapter ? static_cast<int32_t>(adapter->callHost(audioMasterGetLanguage)) : 0;
}

bool VeSTGetHostProductString(CVeST* adapter, char* text) {
    // True only when the host answers nonzero; on false the text may be left untouched.
    return adapter && text && adapter->callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

bool VeSTGetHostVendorString(CVeST* adapter, char* text) {
    return adapter && text && adapter->callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

int32_t VeSTGetHostVendorVersion(CVeST* adapter) {
    return adapter ? static_cast<int32_t>(adapter->callHost(audioMasterGetVendorVersion)) : 0;
}

int32_t VeSTGetMasterVersion(CVeST* adapter) {
    return adapter ? adapter->getMasterVersion() : 0;
}

int32_t VeSTGetCurrentUniqueId(CVeST* adapter) {
    return adapter ? static_cast<int32_t>(adapter->callHost(audioMasterCurrentId)) : 0;
}

int32_t VeSTMasterIdle(CVeST* adapter) {
    if (!adapter) return 0;
    adapter->callHost(audioMasterIdle);
    return 1;
}

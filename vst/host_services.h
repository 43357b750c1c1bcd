// Flat functions through which the runtime and the effect scripts reach the
// host: processing settings, transport, latency, display updates and MIDI.
// Each answers 0, 0.0 or false and does nothing else for a null adapter; the
// time-info readers answer 0 when the host gives no time info.
#pragma once

#include <cstdint>

class CVeST;

float VeSTGetSampleRate(CVeST* adapter);
int32_t VeSTGetBlockSize(CVeST* adapter);
double VeSTGetTempo(CVeST* adapter);
int32_t VeSTIsRecording(CVeST* adapter);
int32_t VeSTIsPlaying(CVeST* adapter);
double VeSTGetPpqPos(CVeST* adapter);
double VeSTGetBarStartPos(CVeST* adapter);
int32_t VeSTGetTimeSignature(CVeST* adapter, double* tempo, double* numerator, double* denominator);
bool VeSTUpdateDisplay(CVeST* adapter);
int32_t VeSTSetInitialDelay(CVeST* adapter, int32_t delay);
int32_t VeSTIsSynth(CVeST* adapter, bool state);
int32_t VeSTSetParameterAutomated(CVeST* adapter, int32_t index, double value);
// A user's gesture on parameter `index` in the plug-in's own editor, told to
// the host (which may record it as automation): begin, the new values (0..1),
// end. The plug-in has stored each value itself; these only inform the host.
int32_t VeSTBeginEdit(CVeST* adapter, int32_t index);
int32_t VeSTAutomate(CVeST* adapter, int32_t index, double value);
int32_t VeSTEndEdit(CVeST* adapter, int32_t index);
bool VeSTSendSysex(CVeST* adapter, int32_t deltaFrames, char* dump, int32_t dumpBytes);
bool VeSTSendMidi(CVeST* adapter, int32_t deltaFrames, int32_t status, int32_t data1,
                  int32_t data2);
int32_t VeSTReceiveMidi(CVeST* adapter, int32_t* deltaFrames, int32_t* status, int32_t* data1,
                        int32_t* data2);
int32_t VeSTGetHostLanguage(CVeST* adapter);
bool VeSTGetHostProductString(CVeST* adapter, char* text);
bool VeSTGetHostVendorString(CVeST* adapter, char* text);
int32_t VeSTGetHostVendorVersion(CVeST* adapter);
int32_t VeSTGetMasterVersion(CVeST* adapter);
// The host's process level for the calling thread: 2 on its real-time audio
// thread, 4 when rendering offline, 1 on its user interface thread, 0 when
// it does not say.
int32_t VeSTGetCurrentProcessLevel(CVeST* adapter);
constexpr int32_t kVeSTProcessLevelRealtime = 2;
int32_t VeSTGetCurrentUniqueId(CVeST* adapter);
int32_t VeSTMasterIdle(CVeST* adapter);

// The callback functions of the table (each takes the adapter first and finds
// the effect through it) and the mouse-button translation they use.
#pragma once

#include "vst/vest_callbacks.h"

#include <cstdint>

// The editor kit's button word (2 left, 8 right, 4 middle, 16 shift, 32 control,
// 64 alt) as the script's word (1 left, 2 right, 4 control, 8 shift, 16 alt,
// 64 middle); other bits are dropped.
double TranslateMouseButtons(int32_t kitButtons);

// Empties the table, then fills every entry but the two key entries.
void InitCallbackTable(VeSTCallbacks* table);

void CallbackConfigure(CVeST* adapter);
void CallbackDestroy(CVeST* adapter);
void CallbackOpen(CVeST* adapter);
void CallbackSuspend(CVeST* adapter);
void CallbackResume(CVeST* adapter);
void CallbackIdle(CVeST* adapter);
void CallbackClose(CVeST* adapter);
void CallbackDraw(CVeST* adapter, double width, double height);
void CallbackMouseDown(CVeST* adapter, double x, double y, int32_t buttons);
void CallbackMouseUp(CVeST* adapter, double x, double y, int32_t buttons);
void CallbackMouseMove(CVeST* adapter, double x, double y, int32_t buttons);
int32_t CallbackGetVendorVersion(CVeST* adapter);
int32_t CallbackGetVendorString(CVeST* adapter, char* text);
int32_t CallbackGetProductString(CVeST* adapter, char* text);
int32_t CallbackGetEffectName(CVeST* adapter, char* text);
int32_t CallbackGetProgramName(CVeST* adapter, char* text);
void CallbackSetProgramName(CVeST* adapter, const char* text);
int32_t CallbackGetProgramNameIndexed(CVeST* adapter, int32_t category, int32_t index, char* text);
double CallbackGetParameter(CVeST* adapter, int32_t index);
void CallbackSetParameter(CVeST* adapter, int32_t index, double value);
void CallbackGetParameterName(CVeST* adapter, int32_t index, char* text);
void CallbackGetParameterLabel(CVeST* adapter, int32_t index, char* text);
void CallbackGetParameterDisplay(CVeST* adapter, int32_t index, char* text);
void CallbackProcessReplacing(CVeST* adapter, float** inputs, float** outputs, int32_t frames);
void CallbackProcessDoubleReplacing(CVeST* adapter, double** inputs, double** outputs,
                                    int32_t frames);
int32_t CallbackGetChunk(CVeST* adapter, void** data, int32_t isPreset);
int32_t CallbackGetParameterSteps(CVeST* adapter, int32_t index, VeSTParameterSteps* steps);
int32_t CallbackSetChunk(CVeST* adapter, void* data, int32_t byteSize, int32_t isPreset);

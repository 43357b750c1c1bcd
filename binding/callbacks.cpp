/*
 * Host-facing callbacks of the adapter's table, each of which finds the effect through the adapter
 * and, when there is none, does nothing or answers zero or an empty string. Text answers are cut
 * to fit kCallbackTextLen-byte buffers. Mouse callbacks keep the effect's mouse fields and latch
 * up to date, and the draw callback lets one OnGfx see a latched press or release before the live
 * fields come back. InitCallbackTable zeroes the table and then points its entries at these
 * functions and the two process entries.
 */
#include "binding/callbacks.h"

#include "runtime/skarvel.h"
#include "vst/vest_api.h"
#include "vst/vest_editor_api.h"

#include <cstring>
#include <string>

namespace {

// Copies at most kCallbackTextLen - 1 bytes, then a terminating 0, so the buffer must hold
// kCallbackTextLen bytes. If kCallbackTextLen were 64, a 100-character name would become its first
// 63 characters plus 0. A null destination is skipped.
void CopyText(char* destination, const std::string& text) {
    if (!destination) return;
    const size_t length = text.size() < static_cast<size_t>(kCallbackTextLen - 1)
                              ? text.size()
                              : static_cast<size_t>(kCallbackTextLen - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = 0;
}

// Position only; the button word is set by the callers. The test is written as !(rate >= 30) so
// that a NaN redrawRate is also raised to 30.
void SetMouse(TSkarvel* effect, double x, double y) {
    effect->mouseX = x;
    effect->mouseY = y;
    // Interaction always asks for at least 30 redraws a second.
    if (!(effect->redrawRate >= 30.0)) effect->redrawRate = 30.0;
}

// Unlike SetMouse, this leaves redrawRate alone. CallbackDraw uses it to swap the shown and live
// states around OnGfx.
void SetMouseFields(TSkarvel* effect, const MouseState& state) {
    effect->mouseButtons = state.buttons;
    effect->mouseX = state.x;
    effect->mouseY = state.y;
}

} // namespace

// Each kit bit adds its script value once, and bits other than these six add nothing. For example,
// kit 0x12 (left and shift) gives 1 + 8 = 9.
double TranslateMouseButtons(int32_t kit) {
    double word = 0.0;
    if (kit & 0x02) word += 1;  // left
    if (kit & 0x08) word += 2;  // right
    if (kit & 0x20) word += 4;  // control
    if (kit & 0x10) word += 8;  // shift
    if (kit & 0x40) word += 16; // alt
    if (kit & 0x04) word += 64; // middle
    return word;
}

// Inputs and outputs get the same clamped count. Programs are declared as chunks, so the host
// saves and restores state through CallbackGetChunk and CallbackSetChunk.
void CallbackConfigure(CVeST* adapter) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect) return;
    // The sample variables hold at most 64 channels.
    const int32_t channels =
        effect->numChannels < kSampleCount ? effect->numChannels : kSampleCount;
    VeSTSetNumInputs(adapter, channels);
    VeSTSetNumOutputs(adapter, channels);
    VeSTSetUniqueID(adapter, effect->uniqueId);
    VeSTCreateEditor(adapter, effect->editorWidth, effect->editorHeight);
    VeSTProgramsAreChunks(adapter, true);
}

// The adapter owns the effect once VeSTPluginEntry releases it, so it is deleted here. Deleting
// null does nothing.
void CallbackDestroy(CVeST* adapter) {
    delete VeSTGetEffect(adapter);
}

void CallbackOpen(CVeST* adapter) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->OnOpen();
}

void CallbackSuspend(CVeST* adapter) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->OnSuspend();
}

void CallbackResume(CVeST* adapter) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->OnResume();
}

void CallbackIdle(CVeST* adapter) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->OnIdle();
}

void CallbackClose(CVeST* adapter) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->OnClose();
}

// The width and height are ignored. latched is read before Next is called, and the live fields are
// put back after OnGfx only when something was latched. Shown then records what this redraw
// displayed.
void CallbackDraw(CVeST* adapter, double, double) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect) return;
    // A press or release that no redraw has seen yet stands in for the live
    // mouse during this redraw only: the mouse fields keep the latest event.
    const MouseState live{effect->mouseButtons, effect->mouseX, effect->mouseY};
    const bool latched = effect->mouseLatch.Kept() > 0;
    const MouseState shown = effect->mouseLatch.Next(live);
    if (latched) SetMouseFields(effect, shown);
    effect->OnGfx();
    if (latched) SetMouseFields(effect, live);
    effect->mouseLatch.Shown(shown);
}

// The button word is translated before Press, so the latch records the script's word, not the
// kit's bits.
void CallbackMouseDown(CVeST* adapter, double x, double y, int32_t buttons) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect) return;
    SetMouse(effect, x, y);
    effect->mouseButtons = TranslateMouseButtons(buttons);
    effect->mouseLatch.Press({effect->mouseButtons, x, y});
}

// The kit's button argument is ignored: a release clears every button, and the latch gets a word
// of 0.
void CallbackMouseUp(CVeST* adapter, double x, double y, int32_t) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect) return;
    SetMouse(effect, x, y);
    effect->mouseButtons = 0.0;
    effect->mouseLatch.Release({0.0, x, y});
}

void CallbackMouseMove(CVeST* adapter, double x, double y, int32_t) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) SetMouse(effect, x, y);
}

int32_t CallbackGetVendorVersion(CVeST* adapter) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    return effect ? effect->vendorVersion : 0;
}

// Answers 1 even without an effect, after writing an empty string; the other string getters below
// do the same.
int32_t CallbackGetVendorString(CVeST* adapter, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    CopyText(text, effect ? effect->vendorString : std::string());
    return 1;
}

int32_t CallbackGetProductString(CVeST* adapter, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    CopyText(text, effect ? effect->productString : std::string());
    return 1;
}

int32_t CallbackGetEffectName(CVeST* adapter, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    CopyText(text, effect ? effect->effectName : std::string());
    return 1;
}

int32_t CallbackGetProgramName(CVeST* adapter, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    CopyText(text, effect ? effect->programName : std::string());
    return 1;
}

// A null text leaves the current program name unchanged.
void CallbackSetProgramName(CVeST* adapter, const char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (effect && text) effect->programName = text;
}

// Indexed program names are not offered, so the answer is always 0 and the buffer is not written.
int32_t CallbackGetProgramNameIndexed(CVeST*, int32_t, int32_t, char*) {
    return 0;
}

double CallbackGetParameter(CVeST* adapter, int32_t index) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    return effect ? effect->GetParameter(index) : 0.0;
}

void CallbackSetParameter(CVeST* adapter, int32_t index, double value) {
    if (TSkarvel* effect = VeSTGetEffect(adapter)) effect->SetParameter(index, value);
}

// Without an effect, a non-null buffer gets an empty string; the label and display getters below
// follow the same rule.
void CallbackGetParameterName(CVeST* adapter, int32_t index, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (effect)
        effect->WriteParameterName(index, text, kCallbackTextLen);
    else if (text)
        text[0] = 0;
}

void CallbackGetParameterLabel(CVeST* adapter, int32_t index, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (effect)
        effect->WriteParameterLabel(index, text, kCallbackTextLen);
    else if (text)
        text[0] = 0;
}

void CallbackGetParameterDisplay(CVeST* adapter, int32_t index, char* text) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (effect)
        effect->WriteParameterDisplay(index, text, kCallbackTextLen);
    else if (text)
        text[0] = 0;
}

int32_t CallbackGetChunk(CVeST* adapter, void** data, int32_t isPreset) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    return effect ? effect->SaveChunk(data, isPreset != 0) : 0;
}

// Without an effect, byteSize is answered unchanged.
int32_t CallbackSetChunk(CVeST* adapter, void* data, int32_t byteSize, int32_t isPreset) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    return effect ? effect->LoadChunk(data, byteSize, isPreset != 0) : byteSize;
}

// The index is range-checked against ParameterCount before it indexes sliderDefs. choices is the
// number of entries in def.choices.
int32_t CallbackGetParameterSteps(CVeST* adapter, int32_t index, VeSTParameterSteps* steps) {
    TSkarvel* effect = VeSTGetEffect(adapter);
    if (!effect || !steps || index < 0 || index >= effect->ParameterCount()) return 0;
    const SliderDef& def = effect->sliderDefs[static_cast<size_t>(index)];
    steps->minimum = def.minimum;
    steps->maximum = def.maximum;
    steps->step = def.step;
    steps->choices = static_cast<int32_t>(def.choices.size());
    return 1;
}

void InitCallbackTable(VeSTCallbacks* table) {
    if (!table) return;
    // Zeroing first leaves every entry that is not assigned below null.
    std::memset(table, 0, sizeof *table);
    table->configure = CallbackConfigure;
    table->destroy = CallbackDestroy;
    table->open = CallbackOpen;
    table->suspend = CallbackSuspend;
    table->resume = CallbackResume;
    table->idle = CallbackIdle;
    table->close = CallbackClose;
    table->draw = CallbackDraw;
    table->mouseDown = CallbackMouseDown;
    table->mouseUp = CallbackMouseUp;
    table->mouseMove = CallbackMouseMove;
    table->getVendorVersion = CallbackGetVendorVersion;
    table->getVendorString = CallbackGetVendorString;
    table->getProductString = CallbackGetProductString;
    table->getEffectName = CallbackGetEffectName;
    table->getProgramName = CallbackGetProgramName;
    table->setProgramName = CallbackSetProgramName;
    table->getProgramNameIndexed = CallbackGetProgramNameIndexed;
    table->getParameter = CallbackGetParameter;
    table->setParameter = CallbackSetParameter;
    table->getParameterName = CallbackGetParameterName;
    table->getParameterLabel = CallbackGetParameterLabel;
    table->getParameterDisplay = CallbackGetParameterDisplay;
    table->processReplacing = CallbackProcessReplacing;
    table->processDoubleReplacing = CallbackProcessDoubleReplacing;
    table->getChunk = CallbackGetChunk;
    table->setChunk = CallbackSetChunk;
    table->getParameterSteps = CallbackGetParameterSteps;
}

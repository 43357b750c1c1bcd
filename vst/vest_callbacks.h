// The table of plain functions through which the adapter reaches the effect.
// Every entry takes the adapter first; any entry may be empty.
#pragma once

#include <cstdint>

class CVeST;

// How a parameter moves: its range and step in its own units, and how many
// named choices it has (0 for a number).
struct VeSTParameterSteps {
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 0.0;
    int32_t choices = 0;
};

// clang-format off
struct VeSTCallbacks {
    void (*configure)(CVeST*);                                      // 0
    void (*destroy)(CVeST*);                                        // 1
    void (*open)(CVeST*);                                           // 2
    void (*suspend)(CVeST*);                                        // 3
    void (*resume)(CVeST*);                                         // 4
    void (*idle)(CVeST*);                                           // 5
    void (*close)(CVeST*);                                          // 6
    void (*draw)(CVeST*, double width, double height);              // 7
    void (*mouseDown)(CVeST*, double x, double y, int32_t buttons); // 8
    void (*mouseUp)(CVeST*, double x, double y, int32_t buttons);   // 9
    void (*mouseMove)(CVeST*, double x, double y, int32_t buttons); // 10
    void (*keyDown)(CVeST*, int32_t character, int32_t modifier, int32_t virtualKey); // 11
    void (*keyUp)(CVeST*, int32_t character, int32_t modifier, int32_t virtualKey);   // 12
    int32_t (*getVendorVersion)(CVeST*);                                             // 13
    int32_t (*getVendorString)(CVeST*, char* text);                                  // 14
    int32_t (*getProductString)(CVeST*, char* text);                                 // 15
    int32_t (*getEffectName)(CVeST*, char* text);                                    // 16
    int32_t (*getProgramName)(CVeST*, char* text);                                   // 17
    void (*setProgramName)(CVeST*, const char* text);                                // 18
    int32_t (*getProgramNameIndexed)(CVeST*, int32_t category, int32_t index, char* text); // 19
    double (*getParameter)(CVeST*, int32_t index);                                         // 20
    void (*setParameter)(CVeST*, int32_t index, double value);                             // 21
    void (*getParameterName)(CVeST*, int32_t index, char* text);                           // 22
    void (*getParameterLabel)(CVeST*, int32_t index, char* text);                          // 23
    void (*getParameterDisplay)(CVeST*, int32_t index, char* text);                        // 24
    void (*processReplacing)(CVeST*, float** inputs, float** outputs, int32_t frames);     // 25
    void (*processDoubleReplacing)(CVeST*, double** inputs, double** outputs,
                                   int32_t frames);                                  // 26
    int32_t (*getChunk)(CVeST*, void** data, int32_t isPreset);                      // 27
    int32_t (*setChunk)(CVeST*, void* data, int32_t byteSize, int32_t isPreset);     // 28
    // Answers 1 and fills `steps` for a defined parameter, else 0.
    int32_t (*getParameterSteps)(CVeST*, int32_t index, VeSTParameterSteps* steps); // 29
};
// clang-format on

// Text buffers handed to the text entries hold at least this many bytes; the
// adapter cuts what reaches the host to the sizes the interface documents.
constexpr int kCallbackTextLen = 256;

static_assert(sizeof(VeSTCallbacks) == 30 * sizeof(void (*)()), "30 entries");

// The effect object: the whole scripting environment of one plug-in instance,
// built as a chain of layers, each adding one facility, ending in TSkarvel with
// its hook table. A plug-in's TSkarvelEffect derives from TSkarvel and
// overrides the hooks it uses.
//
// Threads: see docs/threads.md. OnBlock/OnSample run on the host's audio
// thread; OnGfx, OnIdle and the mouse fields belong to the editor's thread;
// OnSlider runs on whichever thread sets a parameter or restores state.
#pragma once

#include "runtime/font_table.h"
#include "runtime/image_table.h"
#include "runtime/mouse_latch.h"
#include "runtime/shared_value.h"
#include "runtime/skarvel_file.h"
#include "runtime/skarvel_memory.h"
#include "runtime/slider_def.h"
#include "runtime/string_tables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVeST;

constexpr int32_t kSliderCount = 128;
constexpr int32_t kSampleCount = 64;

class CSkarvelVeST : public CSkarvelMemory {
  public:
    CVeST* adapter = nullptr; // set by the entry point once the adapter exists
};

class CSkarvelSliders : public CSkarvelVeST {
  public:
    SharedDouble sliders[kSliderCount];
    virtual void OnSlider() {}
};

class CSkarvelSamples : public CSkarvelSliders {
  public:
    double samples[kSampleCount] = {};
    virtual void OnBlock() {}
    virtual void OnSample() {}
};

class CSkarvelDescription : public CSkarvelSamples {
  public:
    std::vector<SliderDef> sliderDefs;
    std::string effectName;
    std::string productString;
    std::string vendorString;
    std::string programName;
    int32_t vendorVersion = 0;
    int32_t uniqueId = 0;
    int32_t numChannels = 0;
    // Size of the plug-in's editor in pixels (that of its background image).
    int32_t editorWidth = 0;
    int32_t editorHeight = 0;

    // Defines a slider; answers its parameter index, or -1 for a slider number
    // outside 0..127. A non-empty path makes it a list of that folder's files.
    int32_t AddSlider(int32_t number, double* bound, double defaultValue, double minimum,
                      double maximum, double step, const std::string& path,
                      const std::string& label, const std::string& name);

    int32_t ParameterCount() const { return static_cast<int32_t>(sliderDefs.size()); }
    // Host parameter operations; an index outside the definitions reads 0,
    // writes nothing and gives empty texts.
    double GetParameter(int32_t index) const;
    void SetParameter(int32_t index, double value);
    std::string GetParameterDisplay(int32_t index) const;
    std::string GetParameterName(int32_t index) const;
    std::string GetParameterLabel(int32_t index) const;
    // The same three texts written into text[0..size - 1], cut and
    // zero-terminated; nothing is allocated, so any thread may ask.
    void WriteParameterDisplay(int32_t index, char* text, size_t size) const;
    void WriteParameterName(int32_t index, char* text, size_t size) const;
    void WriteParameterLabel(int32_t index, char* text, size_t size) const;

  private:
    const SliderDef* Definition(int32_t index) const;
};

class CSkarvelStrings : public CSkarvelDescription {
  public:
    StringTable strings;
    ImageNameTable imageNames;

    std::string& GetString(double id);
    void SetString(int32_t id, const std::string& text) { strings[id] = text; }
    void SetImageName(int32_t index, const std::string& fileName) { imageNames[index] = fileName; }
};

class CSkarvelFiles : public CSkarvelStrings {
  public:
    std::vector<std::unique_ptr<CSkarvelFile>> files;
    CSkarvelFiles() { files.push_back(std::make_unique<CSkarvelFile>()); }
    CSkarvelFile& ChunkRecord() { return *files[0]; }
};

class CSkarvelFonts : public CSkarvelFiles {
  public:
    FontTable fonts;
    double textHeight = 0.0;
};

class CSkarvelGraphics : public CSkarvelFonts {
  public:
    ImageTable images;
    double drawX = 0.0;
    double drawY = 0.0;
    SharedDouble redrawRate = 0.0; // redraws per second the script asks for

    // The image of index, loaded at its first use once a file name is
    // registered for it: from the embedded resource of that number, else from
    // the file. One attempt; a failure is logged once and leaves size 0.
    ImageRecord& GetImage(int32_t index);
};

class CSkarvelMouse : public CSkarvelGraphics {
  public:
    double mouseButtons = 0.0; // 1 left, 2 right, 4 control, 8 shift, 16 alt, 64 middle
    double mouseX = 0.0;
    double mouseY = 0.0;
    MouseLatch mouseLatch; // the presses and releases the redraws have yet to see
};

class TSkarvel : public CSkarvelMouse {
  public:
    TSkarvel();
    virtual ~TSkarvel();
    TSkarvel(const TSkarvel&) = delete;
    TSkarvel& operator=(const TSkarvel&) = delete;

    virtual void OnOpen();
    virtual void OnClose() {}
    virtual void OnSuspend() {}
    virtual void OnResume();
    virtual void OnInit() {}
    virtual void EnsureInit();
    virtual void OnGfx() {}
    virtual void OnIdle();
    virtual void OnSerialize() {}
    // Restores a state chunk; answers the byte size it was given.
    virtual int32_t LoadChunk(const void* data, int32_t byteSize, bool isPreset);
    // Builds a state chunk; answers its byte size, or 0 (and leaves *data) for none.
    virtual int32_t SaveChunk(void** data, bool isPreset);

    int32_t lastRedrawClock = 0;
    int32_t initCount = 0;

  private:
    static constexpr size_t kChunkCapacity = 1 + kSliderCount; // floats
    std::vector<float> incomingChunk; // LoadChunk's copy of the host's bytes
};

// The chunk marker: the first float of every state chunk.
constexpr float kChunkMarker = -1000.0f;

// Our stand-in for the plug-in base classes of the VST 2.4 interface: it owns
// the AEffect record the host sees, turns the host's dispatcher calls into
// virtual operations and keeps the sample rate, block size, current program
// and attached editor. A derived class overrides what it serves; everything
// else gets the interface's default answer.
#pragma once

#include "vst/vst2_abi.h"

class AudioEffect;

// Base of an editor the host can open in its window.
class AEffEditor {
  public:
    explicit AEffEditor(AudioEffect* owner = nullptr) : effect(owner) {}
    virtual ~AEffEditor() = default;
    virtual bool getRect(vst2::ERect** rect);
    virtual bool open(void* parentWindow);
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() const { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(vst2::VstKeyCode&) { return false; }
    virtual bool onKeyUp(vst2::VstKeyCode&) { return false; }
    AudioEffect* getEffect() const { return effect; }

  protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

class AudioEffect {
  public:
    AudioEffect(vst2::HostCallback host, vst2::int32 numPrograms, vst2::int32 numParams);
    virtual ~AudioEffect(); // deletes the attached editor
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    vst2::AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }
    void setEditor(AEffEditor* newEditor); // sets or clears the has-editor flag

    void setNumInputs(vst2::int32 count) { cEffect.numInputs = count; }
    void setNumOutputs(vst2::int32 count) { cEffect.numOutputs = count; }
    void setUniqueID(vst2::int32 id) { cEffect.uniqueID = id; }
    void setInitialDelay(vst2::int32 delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state) { setFlag(vst2::effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state) { setFlag(vst2::effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state) { setFlag(vst2::effFlagsProgramChunks, state); }
    void isSynth(bool state) { setFlag(vst2::effFlagsIsSynth, state); }

    float getSampleRate() const { return sampleRate; }
    vst2::int32 getBlockSize() const { return blockSize; }
    vst2::int32 getMasterVersion(); // 1 when the host answers 0

    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(vst2::int32 size) { blockSize = size; }
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setProgram(vst2::int32 program) { curProgram = program; }
    virtual vst2::int32 getProgram() { return curProgram; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* text) { text[0] = 0; }
    virtual void getParameterLabel(vst2::int32, char* text) { text[0] = 0; }
    virtual void getParameterDisplay(vst2::int32, char* text) { text[0] = 0; }
    virtual void getParameterName(vst2::int32, char* text) { text[0] = 0; }
    virtual void setParameter(vst2::int32, float) {}
    virtual float getParameter(vst2::int32) { return 0.0f; }
    virtual void setParameterAutomated(vst2::int32 index, float value);
    virtual vst2::int32 getChunk(void**, bool) { return 0; }
    virtual vst2::int32 setChunk(void*, vst2::int32, bool) { return 0; }
    virtual void processReplacing(float**, float**, vst2::int32) {}
    virtual void processDoubleReplacing(double**, double**, vst2::int32) {}

    // Every host request arrives here first.
    virtual vst2::intptr dispatcher(vst2::int32 opcode, vst2::int32 index, vst2::intptr value,
                                    void* ptr, float opt);

    // A request to the host; 0 when there is no host.
    vst2::intptr callHost(vst2::int32 opcode, vst2::int32 index = 0, vst2::intptr value = 0,
                          void* ptr = nullptr, float opt = 0.0f);

  protected:
    void setFlag(vst2::int32 flag, bool state);

    vst2::HostCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    vst2::int32 blockSize = 1024;
    vst2::int32 numPrograms;
    vst2::int32 numParams;
    vst2::int32 curProgram = 0;
    vst2::AEffect cEffect;
};

class AudioEffectX : public AudioEffect {
  public:
    using AudioEffect::AudioEffect;

    // Asks the host for MIDI only for a synth or a plug-in that answers exactly
    // 1 to "receiveVstMidiEvent".
    void resume() override;

    virtual bool processEvents(vst2::VstEvents*) { return false; }
    virtual bool getProgramNameIndexed(vst2::int32, vst2::int32, char*) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual vst2::int32 getVendorVersion() { return 0; }
    virtual vst2::intptr canDo(const char*) { return 0; }
    virtual bool getParameterProperties(vst2::int32, vst2::VstParameterProperties*) {
        return false;
    }
    virtual vst2::int32 getVstVersion() { return 2400; }
    virtual vst2::intptr vendorSpecific(vst2::int32, vst2::intptr, void*, float) { return 0; }

    vst2::VstTimeInfo* getTimeInfo(vst2::int32 filter);
    bool sendVstEventsToHost(vst2::VstEvents* events); // true when the host answered 1
    bool updateDisplay();

    vst2::intptr dispatcher(vst2::int32 opcode, vst2::int32 index, vst2::intptr value, void* ptr,
                            float opt) override;
};

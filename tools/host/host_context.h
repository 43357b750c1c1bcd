// What the test host answers when a plug-in calls it, and what it records.
// One HostContext per plug-in instance: the host callback finds it through a
// registry keyed by AEffect* (see host_callback.h), or, while the entry point
// runs and no AEffect is known yet, through the context being loaded.
//
// Threads: records (counts, automation, edits) are guarded by a mutex and may
// be read from any thread. Config, time info and process level are plain
// fields: change them between plug-in calls, not while a call is running.
#pragma once

#include "vst/vst2_abi.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tmx::host {

// Process levels as hosts report them through audioMasterGetCurrentProcessLevel.
enum ProcessLevel : vst2::int32 {
    kProcessLevelUnknown = 0,
    kProcessLevelUser = 1,
    kProcessLevelRealtime = 2,
    kProcessLevelPrefetch = 3,
    kProcessLevelOffline = 4,
};

struct HostConfig {
    vst2::intptr vstVersion = 2400;  // answer to audioMasterVersion; 0 = "not a VST 2 host"
    double sampleRate = 44100.0;     // sent with effSetSampleRate, answered for opcode 16
    vst2::int32 blockSize = 512;     // sent with effSetBlockSize, answered for opcode 17
    std::string vendor = "tmx";      // opcode 32
    std::string product = "vsthost"; // opcode 33
    vst2::intptr vendorVersion = 1;  // opcode 34
    // Level answered while a process call runs (outside: kProcessLevelUser).
    vst2::int32 processingLevel = kProcessLevelRealtime;
};

struct AutomateRecord {
    vst2::int32 index;
    float value;
};

struct EditRecord {
    vst2::int32 index;
    bool begin; // true: begin edit (43), false: end edit (44)
};

class HostContext {
  public:
    explicit HostContext(HostConfig config = {}) : config_(std::move(config)) {}
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    HostConfig& Config() { return config_; }
    const HostConfig& Config() const { return config_; }

    // Time info answered to opcode 7. Without it (the default) the host
    // answers null, as hosts without a transport do.
    void SetTimeInfo(const vst2::VstTimeInfo& info) {
        timeInfo_ = info;
        hasTimeInfo_ = true;
    }
    void ClearTimeInfo() { hasTimeInfo_ = false; }
    bool HasTimeInfo() const { return hasTimeInfo_; }
    const vst2::VstTimeInfo& TimeInfo() const { return timeInfo_; }
    // When on (default), each process call moves samplePos on by its frame
    // count, and ppqPos too when the tempo is valid (at the time info's
    // sampleRate, or the configured rate when that is 0), as a playing host does.
    void SetAdvanceTime(bool advance) { advanceTime_ = advance; }
    void AdvanceTime(vst2::int32 frames);

    void SetProcessLevel(vst2::int32 level) { processLevel_ = level; }
    vst2::int32 ProcessLevel() const { return processLevel_; }

    // Records of what the plug-in asked.
    int CallCount(vst2::int32 opcode) const;
    int NullEffectCalls() const; // calls whose effect pointer was null
    int UpdateDisplayCount() const { return CallCount(vst2::audioMasterUpdateDisplay); }
    std::vector<AutomateRecord> Automations() const;
    std::vector<EditRecord> Edits() const;
    vst2::intptr LastTimeMask() const; // value passed with the last opcode 7
    void ClearRecords();

    // The answer to one host call; the callback forwards here.
    vst2::intptr Answer(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                        vst2::intptr value, void* ptr, float opt);

  private:
    HostConfig config_;
    vst2::VstTimeInfo timeInfo_{};
    bool hasTimeInfo_ = false;
    bool advanceTime_ = true;
    vst2::int32 processLevel_ = kProcessLevelUser;

    mutable std::mutex recordsMutex_;
    std::map<vst2::int32, int> callCounts_;
    int nullEffectCalls_ = 0;
    std::vector<AutomateRecord> automations_;
    std::vector<EditRecord> edits_;
    vst2::intptr lastTimeMask_ = 0;
};

} // namespace tmx::host

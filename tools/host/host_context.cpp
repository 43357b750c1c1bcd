/*
 * Answers host callbacks for one plug-in from a fixed configuration and a time info block, and
 * records what the plug-in asked. Answer first logs, under recordsMutex_, the opcode count,
 * null-effect calls, automate values, begin and end edits and the last time mask. It then replies
 * from config_, timeInfo_ and processLevel_. The record accessors return copies taken under the
 * same mutex, and ClearRecords resets every record to empty or zero. AdvanceTime moves the
 * transport forward by the frames just processed.
 */
#include "host_context.h"

#include <cstring>

namespace tmx::host {

namespace {

// Copies text into a plug-in's buffer of unknown size. The documented size for
// host vendor and product strings is 64 bytes including the terminator.
void CopyHostString(const std::string& text, void* ptr) {
    // A null buffer gets nothing, though Answer still returns 1.
    if (ptr == nullptr) return;
    // At most kMaxVendorStrLen - 1 characters are copied before the terminator, so a longer name
    // is cut short.
    constexpr size_t kMax = vst2::kMaxVendorStrLen - 1;
    const size_t length = text.size() < kMax ? text.size() : kMax;
    std::memcpy(ptr, text.data(), length);
    static_cast<char*>(ptr)[length] = '\0';
}

} // namespace

// Nothing moves unless advancing is on, time info exists and frames is positive.
void HostContext::AdvanceTime(vst2::int32 frames) {
    if (!advanceTime_ || !hasTimeInfo_ || frames <= 0) return;
    timeInfo_.samplePos += frames;
    // The time info's own rate when given, else the rate the plug-in was told.
    const double rate = timeInfo_.sampleRate > 0.0 ? timeInfo_.sampleRate : config_.sampleRate;
    // samplePos moves even without a valid tempo, but ppqPos moves only with one. For example,
    // 48000 frames at 48000 Hz and 120 bpm add 1 s × 120 / 60 = 2 quarter notes.
    if ((timeInfo_.flags & vst2::kVstTempoValid) != 0 && rate > 0.0)
        timeInfo_.ppqPos += frames / rate * timeInfo_.tempo / 60.0;
}

// An opcode never seen counts 0, and find avoids adding it to the map.
int HostContext::CallCount(vst2::int32 opcode) const {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    const auto found = callCounts_.find(opcode);
    return found == callCounts_.end() ? 0 : found->second;
}

int HostContext::NullEffectCalls() const {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return nullEffectCalls_;
}

// Returns a snapshot, so the caller can read it while the plug-in keeps calling.
std::vector<AutomateRecord> HostContext::Automations() const {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return automations_;
}

std::vector<EditRecord> HostContext::Edits() const {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return edits_;
}

vst2::intptr HostContext::LastTimeMask() const {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    return lastTimeMask_;
}

void HostContext::ClearRecords() {
    std::lock_guard<std::mutex> lock(recordsMutex_);
    callCounts_.clear();
    nullEffectCalls_ = 0;
    automations_.clear();
    edits_.clear();
    lastTimeMask_ = 0;
}

vst2::intptr HostContext::Answer(vst2::AEffect* effect, vst2::int32 opcode, vst2::int32 index,
                                 vst2::intptr value, void* ptr, float opt) {
    {
        std::lock_guard<std::mutex> lock(recordsMutex_);
        // operator[] starts a new opcode at zero before the increment.
        ++callCounts_[opcode];
        if (effect == nullptr) ++nullEffectCalls_;
        if (opcode == vst2::audioMasterAutomate) automations_.push_back({index, opt});
        if (opcode == vst2::audioMasterBeginEdit) edits_.push_back({index, true});
        if (opcode == vst2::audioMasterEndEdit) edits_.push_back({index, false});
        // Keeps the flags word the plug-in passed with its most recent time request.
        if (opcode == vst2::audioMasterGetTime) lastTimeMask_ = value;
    }
    switch (opcode) {
    case vst2::audioMasterVersion:
        return config_.vstVersion;
    case vst2::audioMasterGetTime:
        // The address stays valid until the next call that changes time info.
        return hasTimeInfo_ ? reinterpret_cast<vst2::intptr>(&timeInfo_) : 0;
    case vst2::audioMasterGetSampleRate:
        // The cast truncates a fractional rate, so 44100.5 answers 44100.
        return static_cast<vst2::intptr>(config_.sampleRate);
    case vst2::audioMasterGetBlockSize:
        return config_.blockSize;
    case vst2::audioMasterGetCurrentProcessLevel:
        return processLevel_;
    case vst2::audioMasterGetVendorString:
        CopyHostString(config_.vendor, ptr);
        return 1;
    case vst2::audioMasterGetProductString:
        CopyHostString(config_.product, ptr);
        return 1;
    case vst2::audioMasterGetVendorVersion:
        return config_.vendorVersion;
    case vst2::audioMasterAutomate:
    case vst2::audioMasterUpdateDisplay:
    case vst2::audioMasterBeginEdit:
    case vst2::audioMasterEndEdit:
        // These are acknowledged with 1. Automate and edit calls were recorded above, while
        // UpdateDisplay is only counted.
        return 1;
    default:
        // Any other opcode is counted above and answered 0.
        return 0;
    }
}

} // namespace tmx::host

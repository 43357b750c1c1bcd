// Hand-over of a settings set from the writer that builds it (a parameter
// write or a chunk restore on any thread, or a redraw on the editor thread) to
// the audio thread, without a lock or an allocation on the audio side: a
// triple buffer.
//
// Three slots, made at construction. The writer fills its back slot and
// publishes it with one atomic exchange, receiving the old middle slot as its
// new back slot; the audio thread, at a block boundary, takes the middle slot
// with one atomic exchange when it is fresh, handing its old front slot back.
// Each slot is thus owned by exactly one side at any time: the audio thread
// never sees a half-written set, and a set it reads is never rewritten under
// it. A set published twice before the audio thread looks is simply replaced
// by the newer one.
//
// Threads (see docs/threads.md): Back() and Publish() are for one writer at a
// time (writers serialise among themselves, for instance with a flag only
// one of them holds); PickUp() and Front() are for the audio thread only.
#pragma once

#include <atomic>
#include <cstdint>

namespace tmx {

template <class Settings> class SettingsExchange {
  public:
    // Every slot starts as a copy of `initial`.
    explicit SettingsExchange(const Settings& initial = Settings())
        : slots{initial, initial, initial} {}
    SettingsExchange(const SettingsExchange&) = delete;
    SettingsExchange& operator=(const SettingsExchange&) = delete;

    // Writer: the slot to fill. It holds an older set; write every field.
    Settings& Back() { return slots[back]; }

    // Writer: makes the back slot the newest set.
    void Publish() {
        back = middle.exchange(back | kFresh, std::memory_order_acq_rel) & kIndexMask;
    }

    // Audio thread: takes the newest set if one was published since the last
    // pick-up; answers whether the front set changed. Wait-free.
    bool PickUp() {
        if ((middle.load(std::memory_order_relaxed) & kFresh) == 0) return false;
        front = middle.exchange(front, std::memory_order_acq_rel) & kIndexMask;
        return true;
    }

    // Audio thread: the set in use.
    const Settings& Front() const { return slots[front]; }

  private:
    static constexpr uint32_t kIndexMask = 3;
    static constexpr uint32_t kFresh = 4;

    Settings slots[3];
    uint32_t front = 0;              // audio thread only
    std::atomic<uint32_t> middle{1}; // index, plus kFresh when unread
    uint32_t back = 2;               // writer only
};

// Start and clear requests from the host's thread (OnOpen clears, OnInit sets
// start values) to state that the audio thread owns, applied by the audio
// thread at its next block boundary, so that a chunk restored during playback
// (whose first restore runs OnInit) never writes the detector under the audio
// thread. A clear drops any start request made before it.
class StateRequests {
  public:
    static constexpr uint32_t kClear = 1;
    static constexpr uint32_t kStart = 2;

    void RequestClear() { pending.store(kClear, std::memory_order_release); }
    // The caller stores the start values (in atomics) before the request.
    void RequestStart() { pending.fetch_or(kStart, std::memory_order_acq_rel); }
    // Audio thread: the requests made since the last call.
    uint32_t Take() {
        if (pending.load(std::memory_order_relaxed) == 0) return 0;
        return pending.exchange(0, std::memory_order_acq_rel);
    }

  private:
    std::atomic<uint32_t> pending{0};
};

} // namespace tmx

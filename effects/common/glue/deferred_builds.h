// Settings builds that the audio thread asks for but must not run itself.
//
// A parameter write or a chunk restore that arrives on the audio thread
// (inside a process call, or on the thread the host reports as its real-time
// one, where hosts apply automation) only stores the new slider value and
// raises its effect's `pending` flag: one atomic store, no lock, no system
// call. One worker thread per process, shared by
// every instance, looks at the flags every millisecond and runs each raised
// one's BuildPending, which rebuilds and publishes the settings under the
// effect's writers' lock; the audio thread keeps the set it has until the new
// one is published.
//
// The worker runs while at least one client is registered and is joined when
// the last one leaves. Register and Unregister are for the host's threads
// (construction and destruction of an effect); after Unregister returns, the
// worker never calls the client again.
#pragma once

#include <atomic>

namespace tmx {

class DeferredBuildClient {
  public:
    // Audio thread: asks for a build; answers at once.
    void RequestBuild() { pending.store(true, std::memory_order_release); }
    bool BuildRequested() const { return pending.load(std::memory_order_acquire); }

  protected:
    ~DeferredBuildClient() = default;

  private:
    friend class DeferredBuildsAccess;
    // Worker thread: the build asked for.
    virtual void BuildPending() = 0;
    std::atomic<bool> pending{false};
};

class DeferredBuilds {
  public:
    static void Register(DeferredBuildClient& client);
    static void Unregister(DeferredBuildClient& client);
    // Runs every requested build now, on the calling thread (tests, and hosts'
    // threads that want the settings settled before they go on).
    static void RunPending();
};

} // namespace tmx

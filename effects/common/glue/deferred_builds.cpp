#include "effects/common/glue/deferred_builds.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tmx {

namespace {

// How often the worker looks at the flags: the longest a deferred build waits
// before it starts.
constexpr std::chrono::milliseconds kPollInterval(1);

struct Registry {
    std::mutex mutex; // guards everything below; held while a build runs
    std::condition_variable wake;
    std::vector<DeferredBuildClient*> clients;
    std::thread worker;
    uint64_t generation = 0; // a worker runs while its generation is current
};

Registry& TheRegistry() {
    static Registry* registry = new Registry(); // never destroyed: outlives every client
    return *registry;
}

} // namespace

class DeferredBuildsAccess {
  public:
    // Under registry.mutex.
    static void RunRaised(Registry& registry) {
        for (DeferredBuildClient* client : registry.clients)
            if (client->pending.exchange(false, std::memory_order_acq_rel)) client->BuildPending();
    }
};

void DeferredBuilds::Register(DeferredBuildClient& client) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.clients.push_back(&client);
    if (registry.worker.joinable()) return;
    const uint64_t generation = ++registry.generation;
    try {
        registry.worker = std::thread([&registry, generation] {
            std::unique_lock<std::mutex> held(registry.mutex);
            while (registry.generation == generation) {
                DeferredBuildsAccess::RunRaised(registry);
                registry.wake.wait_for(held, kPollInterval);
            }
        });
    } catch (...) {
        registry.clients.pop_back(); // the client's constructor fails: never called
        throw;
    }
}

void DeferredBuilds::Unregister(DeferredBuildClient& client) {
    Registry& registry = TheRegistry();
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        auto& clients = registry.clients;
        clients.erase(std::remove(clients.begin(), clients.end(), &client), clients.end());
        if (clients.empty() && registry.worker.joinable()) {
            ++registry.generation; // the running worker ends at its next look
            finished = std::move(registry.worker);
        }
    }
    registry.wake.notify_all();
    if (finished.joinable()) finished.join();
}

void DeferredBuilds::RunPending() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    DeferredBuildsAccess::RunRaised(registry);
}

} // namespace tmx

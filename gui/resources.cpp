#include "gui/resources.h"

#include "gui/platform.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace VSTGUI {
namespace {

// Function-local so that registration from other files' static constructors
// works whatever the order of initialisation.
std::vector<EmbeddedResource>& registry() {
    static std::vector<EmbeddedResource> entries;
    return entries;
}

// Resources found in the module itself, kept so that the answers stay valid
// (a deque never moves its elements).
const EmbeddedResource* fromModule(int number, const char* name) {
    static std::mutex mutex;
    static std::deque<EmbeddedResource> found;
    static std::deque<std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    for (const EmbeddedResource& r : found)
        if (name ? (r.name && std::strcmp(r.name, name) == 0) : (!r.name && r.number == number))
            return &r;
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (!backend::findModuleResource(number, name, &data, &size) || size > 0xffffffffu)
        return nullptr;
    const char* kept = nullptr;
    if (name) {
        names.emplace_back(name);
        kept = names.back().c_str();
    }
    found.push_back(EmbeddedResource{number, kept, data, static_cast<unsigned>(size)});
    return &found.back();
}

} // namespace

void registerEmbeddedResources(const EmbeddedResource* table, size_t count) {
    if (!table) return;
    for (size_t i = 0; i < count; ++i) {
        if (!table[i].data && table[i].size != 0) continue; // unusable entry
        registry().push_back(table[i]);
    }
}

const EmbeddedResource* findEmbeddedResource(int number) {
    for (const EmbeddedResource& r : registry())
        if (r.number == number) return &r;
    return fromModule(number, nullptr);
}

const EmbeddedResource* findEmbeddedResource(const char* name) {
    if (!name) return nullptr;
    for (const EmbeddedResource& r : registry())
        if (r.name && std::strcmp(r.name, name) == 0) return &r;
    return fromModule(0, name);
}

} // namespace VSTGUI

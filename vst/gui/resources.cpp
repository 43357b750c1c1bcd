#include "vst/gui/resources.h"

#include <cstring>
#include <vector>

namespace VSTGUI {
namespace {

// Function-local so that registration from other files' static constructors
// works whatever the order of initialisation.
std::vector<EmbeddedResource>& registry() {
    static std::vector<EmbeddedResource> entries;
    return entries;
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
    return nullptr;
}

const EmbeddedResource* findEmbeddedResource(const char* name) {
    if (!name) return nullptr;
    for (const EmbeddedResource& r : registry())
        if (r.name && std::strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

} // namespace VSTGUI

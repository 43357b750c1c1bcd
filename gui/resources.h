// Embedded resources: byte blocks (PNG images) that a library carries inside
// itself, found by number or by name. A library registers its table once
// while it loads (the generated file of tmx_embed_resources() does this); the
// registry lives in the library that links the kit, so two plug-ins never see
// each other's resources.
#pragma once

#include <cstddef>

namespace VSTGUI {

struct EmbeddedResource {
    int number;
    const char* name;          // may be null
    const unsigned char* data; // may be null only when size is 0
    unsigned size;
};

// Adds count entries (copied; the bytes they point to must stay for the
// library's life). Entries registered earlier win when numbers or names repeat.
void registerEmbeddedResources(const EmbeddedResource* table, size_t count);

// Null when there is no such resource. Names compare exactly.
const EmbeddedResource* findEmbeddedResource(int number);
const EmbeddedResource* findEmbeddedResource(const char* name);

} // namespace VSTGUI

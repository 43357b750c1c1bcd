// Images by index, each loaded at its first use. A record owns its bitmap
// handle and never moves, so references to it stay valid.
#pragma once

#include "vst/bitmaps.h"

#include <cstdint>
#include <map>

struct ImageRecord {
    BitmapHandle* handle = nullptr; // null until a load was attempted
    double width = 0.0;
    double height = 0.0;

    ImageRecord() = default;
    ~ImageRecord() {
        if (handle) VeSTFreeBitmap(handle);
    }
    ImageRecord(const ImageRecord&) = delete;
    ImageRecord& operator=(const ImageRecord&) = delete;
};

using ImageTable = std::map<int32_t, ImageRecord>;

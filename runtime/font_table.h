// Fonts the script selected, by index.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct FontRecord {
    std::string face;
    double size = 0.0; // pixels, at least 1 once set
    int32_t style = 0; // 1 bold, 2 italic, 4 underline
};

using FontTable = std::map<int32_t, FontRecord>;

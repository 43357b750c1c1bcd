// Strings and image file names, addressed by number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using StringTable = std::map<int32_t, std::string>;
using ImageNameTable = std::map<int32_t, std::string>;

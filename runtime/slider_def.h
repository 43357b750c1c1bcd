// One slider definition; its position in the effect's list is the host's
// parameter index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SliderDef {
    std::vector<std::string> choices; // shown instead of the number when not empty
    int32_t number = 0;               // index into the slider values, 0..127
    double* bound = nullptr;          // variable that also receives host-set values
    double minimum = 0.0;             // what the host's 0 stands for
    double maximum = 1.0;             // what the host's 1 stands for
    double step = 1.0;                // quantisation of host-set values, counted from 0
    std::string path;                 // folder whose files become the choices
    std::string label;                // unit label
    std::string name;                 // parameter name
};

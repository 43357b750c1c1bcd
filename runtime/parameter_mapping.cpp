// Slider definitions and the host's view of them as 0..1 parameters.
#include "platform/module_paths.h"
#include "runtime/skarvel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void CopyCut(char* text, size_t size, const char* from, size_t fromLength) {
    if (!text || size == 0) return;
    const size_t length = fromLength < size - 1 ? fromLength : size - 1;
    if (length > 0) std::memcpy(text, from, length);
    text[length] = 0;
}
void CopyCut(char* text, size_t size, const std::string& from) {
    CopyCut(text, size, from.data(), from.size());
}

// The slider value as the host's 0..1, unclamped; 0 where the range gives no
// spread to map onto.
double ToHostValue(const SliderDef& def, double value) {
    const double range = def.maximum - def.minimum;
    if (range == 0.0 || !std::isfinite(range)) return 0.0;
    return (value - def.minimum) / range;
}

// How far a host's copy of a reported value may lie from it: a float, or six
// significant digits of text, off a value in 0..1 is less than 6e-7 away.
constexpr double kReportedValueTolerance = 1e-6;

// Whether `value` is what a parameter read of the slider now answers, as the
// host gets it (clamped to 0..1). Hosts write that back on reload, undo or
// compare; quantising it would move a value the editor set between the host's
// steps, or beyond its range, so it counts as no change. Only quantised
// sliders with a range to map onto need it: others take what they are given.
bool IsReportedValue(const SliderDef& def, double current, double value) {
    const double range = def.maximum - def.minimum;
    if (!(def.step > 0.0) || range == 0.0 || !std::isfinite(range)) return false;
    double reported = ToHostValue(def, current);
    if (std::isnan(reported)) return false; // read as 0, but no setting to keep
    reported = reported > 0.0 ? (reported < 1.0 ? reported : 1.0) : 0.0;
    const double delta = value - reported;
    return delta >= -kReportedValueTolerance && delta <= kReportedValueTolerance;
}

} // namespace

int32_t CSkarvelDescription::AddSlider(int32_t number, double* bound, double defaultValue,
                                       double minimum, double maximum, double step,
                                       const std::string& path, const std::string& label,
                                       const std::string& name) {
    if (number < 0 || number >= kSliderCount) return -1;
    sliders[number] = defaultValue;

    SliderDef def;
    def.number = number;
    def.bound = bound;
    def.minimum = minimum;
    def.maximum = maximum;
    def.step = step;
    def.path = path;
    def.label = label;
    def.name = name;
    if (!path.empty()) {
        ListFiles(ModuleRelativePath(path), def.choices);
        if (def.choices.empty()) def.choices.push_back("(No Data Files)");
        def.minimum = 0.0;
        def.maximum = static_cast<double>(def.choices.size()) - 1.0;
        def.step = 0.5;
    }
    sliderDefs.push_back(std::move(def));
    return static_cast<int32_t>(sliderDefs.size()) - 1;
}

const SliderDef* CSkarvelDescription::Definition(int32_t index) const {
    if (index < 0 || index >= ParameterCount()) return nullptr;
    return &sliderDefs[static_cast<size_t>(index)];
}

double CSkarvelDescription::GetParameter(int32_t index) const {
    const SliderDef* def = Definition(index);
    return def ? ToHostValue(*def, sliders[def->number]) : 0.0;
}

void CSkarvelDescription::SetParameter(int32_t index, double value) {
    const SliderDef* def = Definition(index);
    if (!def || std::isnan(value)) return;
    if (IsReportedValue(*def, sliders[def->number], value)) return;
    // Hosts sometimes send values outside 0..1; mapped unclamped they could
    // push a slider far outside its range (a negative time, say).
    const double x = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    const double v = def->minimum + x * (def->maximum - def->minimum);
    // Nearest multiple of the step counted from zero, half-way going up.
    const double quantised =
        def->step > 0.0 ? std::floor((v + 0.5 * def->step) / def->step) * def->step : v;
    if (!sliders[def->number].StoreUnlessNear(quantised, 0.00001)) return;
    if (def->bound) *def->bound = quantised;
    OnSlider();
}

std::string CSkarvelDescription::GetParameterDisplay(int32_t index) const {
    char text[400];
    WriteParameterDisplay(index, text, sizeof text);
    return text;
}

void CSkarvelDescription::WriteParameterDisplay(int32_t index, char* text, size_t size) const {
    if (!text || size == 0) return;
    text[0] = 0;
    const SliderDef* def = Definition(index);
    if (!def) return;
    const double v = sliders[def->number];
    const size_t n = def->choices.size();
    if (n == 0) {
        std::snprintf(text, size, "%.2f", v);
        return;
    }
    const double quotient =
        (v - def->minimum) * static_cast<double>(n - 1) / (def->maximum - def->minimum);
    // Plain truncation; a NaN or a quotient beyond the 32-bit range counts as below 0.
    int64_t choice = 0;
    if (quotient >= 0.0 && quotient < 2147483648.0) choice = static_cast<int64_t>(quotient);
    if (choice > static_cast<int64_t>(n) - 1) choice = static_cast<int64_t>(n) - 1;
    CopyCut(text, size, def->choices[static_cast<size_t>(choice)]);
}

std::string CSkarvelDescription::GetParameterName(int32_t index) const {
    const SliderDef* def = Definition(index);
    return def ? def->name : std::string();
}

std::string CSkarvelDescription::GetParameterLabel(int32_t index) const {
    const SliderDef* def = Definition(index);
    return def ? def->label : std::string();
}

void CSkarvelDescription::WriteParameterName(int32_t index, char* text, size_t size) const {
    const SliderDef* def = Definition(index);
    if (def)
        CopyCut(text, size, def->name);
    else
        CopyCut(text, size, "", 0);
}

void CSkarvelDescription::WriteParameterLabel(int32_t index, char* text, size_t size) const {
    const SliderDef* def = Definition(index);
    if (def)
        CopyCut(text, size, def->label);
    else
        CopyCut(text, size, "", 0);
}

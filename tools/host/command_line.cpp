/*
 * Turns a command's argument words into a CommandLine. Words not starting with "--" go to
 * positional, known switches go to flags, value options keep the word that follows them, and each
 * "--param" is parsed into params. ParseLong and ParseReal are whole-string number parsers, used
 * both for --param and by the Int and Real accessors. Commands call those accessors after parsing
 * to get range-checked values with defaults. The CommandOptions overload adds the check that a
 * command takes --param at all. out is appended to, not cleared, and may be partly filled when
 * parsing fails.
 */
#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tmx::host {

// Accepts only a complete base-10 number in long range. Trailing text such as "12x" fails, and so
// does a value that overflows, because it sets errno. On failure out is left untouched.
bool ParseLong(const std::string& text, long* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

// strtod also accepts forms such as "1e3". Texts for infinity or NaN parse but are refused by the
// isfinite check.
bool ParseReal(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

namespace {

// Splits at the first '=', so "3=0.5=1" has the value text "0.5=1" and fails as not a number.
bool ParseParamSetting(const std::string& text, ParamSetting* out, std::string* error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        *error = "--param wants INDEX=VALUE, got '" + text + "'";
        return false;
    }
    const std::string indexText = text.substr(0, equals);
    const std::string valueText = text.substr(equals + 1);
    long index = 0;
    double value = 0.0;
    if (!ParseLong(indexText, &index)) {
        *error = "--param " + text + ": the index '" + indexText + "' is not a whole number";
        return false;
    }
    if (!ParseReal(valueText, &value)) {
        *error = "--param " + text + ": the value '" + valueText + "' is not a number";
        return false;
    }
    // The bounds are checked before narrowing, so the int cast cannot overflow and the float holds
    // a value in 0..1.
    if (index < 0 || index > 1000000 || value < 0.0 || value > 1.0) {
        *error = "--param " + text + ": index must be >= 0 and value within 0..1";
        return false;
    }
    *out = {static_cast<int>(index), static_cast<float>(value)};
    return true;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flagOptions, CommandLine* out,
                      std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Words shorter than three characters, such as "-", "--" or "-3", are positional. So "--"
        // does not end option parsing.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            out->positional.push_back(arg);
            continue;
        }
        const std::string name = arg.substr(2);
        // "param" always takes a value here, whatever the two sets hold.
        const bool takesValue = name == "param" || valueOptions.count(name) != 0;
        if (!takesValue) {
            if (flagOptions.count(name) == 0) {
                *error = "unknown option " + arg;
                return false;
            }
            out->flags.insert(name);
            continue;
        }
        // The value is simply the next word, even one starting with "--": "--block --double" gives
        // block the value "--double".
        if (i + 1 >= args.size()) {
            *error = "option " + arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (name == "param") {
            ParamSetting setting{};
            if (!ParseParamSetting(value, &setting, error)) return false;
            out->params.push_back(setting);
        } else {
            // Repeating an option keeps its last value, and repeated flags collapse in the set.
            // Params accumulate in command-line order.
            out->options[name] = value;
        }
    }
    return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, const CommandOptions& options,
                      CommandLine* out, std::string* error) {
    if (!ParseCommandLine(args, options.values, options.switches, out, error)) return false;
    // Checked after the full parse, so an unknown option or a malformed --param is reported before
    // this error.
    if (!options.params && !out->params.empty()) {
        *error = "this command takes no --param";
        return false;
    }
    return true;
}

// An absent option yields fallback with no range check. A present one must parse and lie within
// [min, max] inclusive.
bool CommandLine::Int(const std::string& name, long min, long max, long fallback, long* out,
                      std::string* error) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        *out = fallback;
        return true;
    }
    long value = 0;
    if (!ParseLong(found->second, &value) || value < min || value > max) {
        *error = "--" + name + " wants a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", got '" + found->second + "'";
        return false;
    }
    *out = value;
    return true;
}

// The bounds in the message come from std::to_string, so 0.001 prints as "0.001000".
bool CommandLine::Real(const std::string& name, double min, double max, double fallback,
                       double* out, std::string* error) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        *out = fallback;
        return true;
    }
    double value = 0.0;
    if (!ParseReal(found->second, &value) || value < min || value > max) {
        *error = "--" + name + " wants a number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", got '" + found->second + "'";
        return false;
    }
    *out = value;
    return true;
}

} // namespace tmx::host

/*
 * Shared helpers for the vsthost commands: stderr error and warning lines, plural counts, loading
 * a plug-in at a given rate and block size, applying --param values, and printing a plug-in's
 * description and parameter list. OpenForTool and ApplyParams hand failure back to the caller
 * instead of exiting. The printing functions query LoadedPlugin directly and mark any text answer
 * longer than its VST limit through Overrun.
 */
#include "tool_session.h"

#include <cstdio>

namespace tmx::host {

// Answers 1 so a command can write return Fail(...).
int Fail(const std::string& message) {
    std::fprintf(stderr, "vsthost: error: %s\n", message.c_str());
    return 1;
}

void Warn(const std::string& message) {
    std::fprintf(stderr, "vsthost: warning: %s\n", message.c_str());
}

// Counted(2, "frame") gives "2 frames"; any count other than exactly 1, negative ones included,
// takes the plural.
std::string Counted(long long count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::unique_ptr<LoadedPlugin> OpenForTool(const std::string& path, double sampleRate,
                                          int blockSize) {
    LoadOptions options;
    options.host.sampleRate = sampleRate;
    options.host.blockSize = blockSize;
    std::string error;
    auto plugin = LoadPlugin(path, options, &error);
    // Fail's exit code is dropped here; the caller sees the null pointer.
    if (!plugin) Fail(error);
    return plugin;
}

bool ApplyParams(LoadedPlugin& plugin, const std::vector<ParamSetting>& params,
                 std::string* error) {
    // Stops at the first out-of-range index; settings before it stay applied.
    for (const ParamSetting& setting : params) {
        if (setting.index >= plugin.NumParams()) {
            *error = "parameter index " + std::to_string(setting.index) + " out of range (" +
                     std::to_string(plugin.NumParams()) + " parameters)";
            return false;
        }
        plugin.SetParameter(setting.index, setting.value);
    }
    return true;
}

std::string DescribeFlags(int flags) {
    static const struct {
        int bit;
        const char* name;
    } kNames[] = {
        {vst2::effFlagsHasEditor, "HasEditor"},
        {vst2::effFlagsCanReplacing, "CanReplacing"},
        {vst2::effFlagsProgramChunks, "ProgramChunks"},
        {vst2::effFlagsIsSynth, "IsSynth"},
        {vst2::effFlagsNoSoundInStop, "NoSoundInStop"},
        {vst2::effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
    };
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(flags));
    std::string text = hex;
    // Collects the bits no table entry names; they are appended as other:0x... after the known
    // names.
    int rest = flags;
    for (const auto& entry : kNames) {
        if ((flags & entry.bit) != 0) {
            text += ' ';
            text += entry.name;
            rest &= ~entry.bit;
        }
    }
    if (rest != 0) {
        std::snprintf(hex, sizeof hex, " other:0x%x", static_cast<unsigned>(rest));
        text += hex;
    }
    return text;
}

std::string FourCharText(int id) {
    std::string text = "'";
    // Most significant byte first: 0x41420043 gives 'AB.C', any byte outside 32..126 shown as '.'.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int c = (static_cast<unsigned>(id) >> shift) & 0xFF;
        text += (c >= 32 && c < 127) ? static_cast<char>(c) : '.';
    }
    return text + "'";
}

namespace {

// " [name: 22 bytes > 17]" when a plug-in wrote past the size hosts allow.
std::string Overrun(const char* what, const TextAnswer& answer, int documented) {
    // An empty string when the plug-in stayed within the limit, so nothing is appended to the
    // line.
    if (answer.bytesWritten <= documented) return "";
    return std::string(" [") + what + ": " + std::to_string(answer.bytesWritten) + " bytes > " +
           std::to_string(documented) + "]";
}

void PrintTextLine(const char* label, const TextAnswer& answer, int documented) {
    // Header fields use the tag "wrote", so an overrun prints as " [wrote: 70 bytes > 64]".
    std::printf("%-14s%s%s\n", label, answer.text.c_str(),
                Overrun("wrote", answer, documented).c_str());
}

} // namespace

void PrintDescription(LoadedPlugin& plugin) {
    // %-14s pads each label to 14 columns so the values line up.
    std::printf("%-14s%s\n", "plugin:", plugin.Path().c_str());
    std::printf("%-14s%s\n", "entry point:", plugin.EntryName().c_str());
    PrintTextLine("effect name:", plugin.EffectName(), vst2::kMaxEffectNameLen);
    PrintTextLine("vendor:", plugin.VendorString(), vst2::kMaxVendorStrLen);
    PrintTextLine("product:", plugin.ProductString(), vst2::kMaxProductStrLen);
    // Cast so the value always matches the %ld conversion.
    std::printf("%-14s%ld\n", "vendor ver:", static_cast<long>(plugin.VendorVersion()));
    std::printf("%-14s%ld\n", "vst version:", static_cast<long>(plugin.VstVersion()));
    std::printf("%-14s%d %s\n", "unique id:", plugin.UniqueId(),
                FourCharText(plugin.UniqueId()).c_str());
    std::printf("%-14s%d\n", "version:", plugin.Version());
    std::printf("%-14s%d\n", "inputs:", plugin.NumInputs());
    std::printf("%-14s%d\n", "outputs:", plugin.NumOutputs());
    std::printf("%-14s%s\n", "flags:", DescribeFlags(plugin.Flags()).c_str());
    std::printf("%-14s%d\n", "delay:", plugin.InitialDelay());
    std::printf("%-14s%d\n", "programs:", plugin.NumPrograms());
    std::printf("%-14s%d\n", "parameters:", plugin.NumParams());
}

void PrintParameters(LoadedPlugin& plugin) {
    for (int i = 0; i < plugin.NumParams(); ++i) {
        const TextAnswer name = plugin.ParamName(i);
        const TextAnswer display = plugin.ParamDisplay(i);
        const TextAnswer label = plugin.ParamLabel(i);
        const auto properties = plugin.ParamProperties(i);
        // Prefers the label from the parameter properties when they exist and it is non-empty,
        // else the short name.
        const std::string longName =
            properties && properties->label[0] != '\0' ? properties->label : name.text;
        std::printf(
            "param %d: name \"%s\" long \"%s\" display \"%s\" label \"%s\" value %.6f%s%s%s\n", i,
            name.text.c_str(), longName.c_str(), display.text.c_str(), label.text.c_str(),
            static_cast<double>(plugin.GetParameter(i)),
            Overrun("name", name, vst2::kParamNameLen).c_str(),
            Overrun("display", display, vst2::kParamDisplayLen).c_str(),
            Overrun("label", label, vst2::kParamLabelLen).c_str());
    }
}

} // namespace tmx::host

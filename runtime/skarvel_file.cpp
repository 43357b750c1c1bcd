/*
 * Writes and reads advance one position per value moved, so a read gets values back only in the
 * order they were written; Reset flushes a named write-mode buffer before emptying it, so a mode
 * change should come after Reset.
 */
#include "runtime/skarvel_file.h"

#include "platform/module_paths.h"
#include "platform/platform.h"
#include "runtime/script_value.h"

#include <cstdio>

void CSkarvelFile::Reset() {
    WriteOut();
    name.clear();
    position = 0;
    data.clear();
    mode = kIdle;
}

void CSkarvelFile::TransferValue(double& variable) {
    if (position < 0) return;
    const size_t at = static_cast<size_t>(position);
    if (mode == kWrite) {
        // Writing past the end grows the buffer, filling any skipped slots with 0.
        if (data.size() <= at) data.resize(at + 1, 0.0f);
        data[at] = static_cast<float>(variable);
        ++position;
    } else if (mode == kRead && at < data.size()) {
        variable = static_cast<double>(data[at]);
        ++position;
    }
}

void CSkarvelFile::TransferValue(SharedDouble& variable) {
    double value = variable;
    TransferValue(value);
    variable = value;
}

void CSkarvelFile::WriteOut() const {
    if (mode != kWrite || name.empty()) return;
    const std::string path = platform::FileSystemPath(ModuleRelativePath(name));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    for (float value : data) {
        // Each value keeps only the low 8 bits of ScriptToInt: 300.0 gives 44 and -1.0 gives 255.
        const unsigned char byte = static_cast<unsigned char>(ScriptToInt(value) & 0xFF);
        std::fputc(byte, file);
    }
    std::fclose(file);
}

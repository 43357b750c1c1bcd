// vsthost PLUGIN.so chunk save FILE [--param I=V ...] [--program]
// vsthost PLUGIN.so chunk load FILE [--program]
//
// The bank chunk (effGetChunk / effSetChunk with index 0) unless --program
// asks for the one-program chunk (index 1). Files hold the raw bytes. A chunk
// the plug-in refuses (answers 0) is an error.
#include "commands.h"
#include "tool_session.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace tmx::host {

namespace {

// Chunk files larger than 64 << 20 = 67108864 bytes are refused when loading.
constexpr long kMaxChunkFileBytes = 64L << 20;

// Opening at the end makes tellg the file size; a negative size or one over the limit fails before
// the buffer is sized, then the stream seeks back to 0 and reads everything.
bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxChunkFileBytes) {
        *error = "chunk file too large or unreadable: " + path;
        return false;
    }
    bytes->resize(static_cast<size_t>(size));
    file.seekg(0);
    // An empty file is accepted and gives an empty byte vector without calling read.
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes->data()), size)) {
        *error = "read error in " + path;
        return false;
    }
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    // trunc replaces any existing file; a failed open and a failed write give the same error.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<std::streamsize>(bytes.size()))) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

int RunChunk(const std::string& pluginPath, const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, kChunkOptions, &line, &error)) return Fail(error);
    // Exactly two positionals are taken: the verb, then the file.
    if (line.positional.size() != 2 ||
        (line.positional[0] != "save" && line.positional[0] != "load"))
        return Fail("chunk wants 'save FILE' or 'load FILE'");
    const bool save = line.positional[0] == "save";
    const std::string& file = line.positional[1];
    const bool program = line.Has("program");
    if (!save && !line.params.empty()) return Fail("chunk load takes no --param");

    // Rate and block size are fixed at 44100 Hz and 512 because no audio is processed here.
    auto plugin = OpenForTool(pluginPath, 44100.0, 512);
    if (!plugin) return 1;
    // For save, the --param values are set before the chunk is fetched, so the saved bytes come
    // from the instance with those values.
    if (!ApplyParams(*plugin, line.params, &error)) return Fail(error);

    if (save) {
        const ChunkAnswer chunk = plugin->GetChunk(program);
        // Saving needs both a positive answer and a set pointer; the answer goes into the message
        // so a zero or negative one can be seen.
        if (chunk.answer <= 0 || !chunk.pointerSet)
            return Fail("plug-in gave no chunk (answer " + std::to_string(chunk.answer) + ")");
        if (!WriteBytes(file, chunk.bytes, &error)) return Fail(error);
        std::printf("saved %s (%s chunk) to %s\n",
                    Counted(static_cast<long long>(chunk.bytes.size()), "byte").c_str(),
                    program ? "program" : "bank", file.c_str());
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!ReadBytes(file, &bytes, &error)) return Fail(error);
    const vst2::intptr answer = plugin->SetChunk(bytes, program);
    // Only an answer of exactly 0 counts as a refusal; any other value, negative included, is
    // reported as loaded.
    if (answer == 0)
        return Fail("the plug-in refused the chunk in " + file + " (" +
                    Counted(static_cast<long long>(bytes.size()), "byte") + "; it answered 0)");
    std::printf("loaded %s (%s chunk) from %s, plug-in answered %ld\n",
                Counted(static_cast<long long>(bytes.size()), "byte").c_str(),
                program ? "program" : "bank", file.c_str(), static_cast<long>(answer));
    // The parameter values are listed after a load so the chunk's effect on them shows.
    PrintParameters(*plugin);
    return 0;
}

} // namespace tmx::host

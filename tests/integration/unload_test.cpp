// Each plug-in library loaded, used and unloaded as a host does it, with no
// RTLD_NODELETE: the process has as many threads afterwards (and while an
// instance plays) as before, and unloading leaves nothing behind (the
// sanitizer build's LeakSanitizer reports any allocation left at exit, when
// the library that made it is long gone).
#include "tests/support/quiet_host.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// Entries of /proc/self/task: the process's threads.
int ThreadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

using Entry = vst2::AEffect* (*)(vst2::HostCallback);

// Keeps every library loaded now but `plugin` loaded for good: the system
// libraries a plug-in brings along (cairo, fontconfig, X11, ...) stay, as in
// a host that links them itself, so that what they keep for the life of the
// process is still named (and suppressed) in leak reports, while the plug-in
// itself unloads.
void PinLibrariesBesides(const char* plugin) {
    struct Names {
        const char* plugin;
        std::vector<std::string> others;
    } names{plugin, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* n = static_cast<Names*>(data);
            if (info->dlpi_name && info->dlpi_name[0] && std::strcmp(info->dlpi_name, n->plugin))
                n->others.push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names.others)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Opens, plays and closes two instances of the library at `path`; answers the
// thread count seen while both played.
int UseLibrary(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    if (!library) return -1;
    PinLibrariesBesides(path);
    const auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    EXPECT_NE(entry, nullptr);
    int playing = -1;
    if (entry) {
        std::vector<vst2::AEffect*> effects;
        for (int i = 0; i < 2; ++i)
            if (vst2::AEffect* effect = entry(fixture::QuietHost)) effects.push_back(effect);
        EXPECT_EQ(effects.size(), 2u);
        for (vst2::AEffect* effect : effects) {
            effect->dispatcher(effect, vst2::effOpen, 0, 0, nullptr, 0.0f);
            effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
            effect->dispatcher(effect, vst2::effSetBlockSize, 0, 256, nullptr, 0.0f);
            effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
            std::vector<std::vector<float>> audio(static_cast<size_t>(effect->numInputs),
                                                  std::vector<float>(256, 0.5f));
            std::vector<float*> channels;
            for (auto& channel : audio)
                channels.push_back(channel.data());
            for (int block = 0; block < 8; ++block) {
                for (int p = 0; p < effect->numParams; ++p)
                    effect->setParameter(effect, p, static_cast<float>((block + p) % 5) / 4.0f);
                effect->processReplacing(effect, channels.data(), channels.data(), 256);
            }
            void* chunk = nullptr;
            const auto size = effect->dispatcher(effect, vst2::effGetChunk, 0, 0, &chunk, 0.0f);
            const std::vector<char> saved(static_cast<char*>(chunk),
                                          static_cast<char*>(chunk) + size);
            effect->dispatcher(effect, vst2::effSetChunk, 0, size, const_cast<char*>(saved.data()),
                               0.0f);
        }
        playing = ThreadCount();
        for (vst2::AEffect* effect : effects) {
            effect->dispatcher(effect, vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
            effect->dispatcher(effect, vst2::effClose, 0, 0, nullptr, 0.0f);
        }
    }
    dlclose(library);
    void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << path << " stayed loaded";
    if (still) dlclose(still);
    return playing;
}

} // namespace

TEST(Unload, PluginsStartNoThreadAndLeaveNothingBehind) {
    const int before = ThreadCount();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round)
        for (const char* path : {TMX5_PLUGIN_PATH, TMX2_PLUGIN_PATH}) {
            EXPECT_EQ(UseLibrary(path), before) << path << ": threads while playing";
            EXPECT_EQ(ThreadCount(), before) << path << ": threads after unloading";
        }
}

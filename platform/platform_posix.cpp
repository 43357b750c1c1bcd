// POSIX back end of the platform interface (Linux, and other dlopen systems).
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "platform/resident_memory.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Taken when the library is loaded (the job DllMain does on Windows): the
// handle, and the module's absolute file name, since the loader reports the
// name the host passed, which may be relative to a working folder that changes.
struct ModuleRecord {
    void* handle = nullptr;
    std::string fileName;
    int64_t loadMs = 0;
};

ModuleRecord& Module() {
    static ModuleRecord record;
    return record;
}

std::string ResolveFileName(void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return std::string();
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

__attribute__((constructor)) void RecordModuleAtLoad() {
    ModuleRecord& record = Module();
    record.handle = reinterpret_cast<void*>(&RecordModuleAtLoad);
    record.fileName = CutModuleName(ResolveFileName(record.handle));
    record.loadMs = MonotonicMs();
}

} // namespace

void* ModuleHandle() {
    return Module().handle;
}

std::string ModuleFileName(void* handle) {
    std::string testing;
    if (ModuleNameForTesting(testing)) return testing;
    if (!handle) return std::string();
    if (handle == Module().handle) return Module().fileName;
    return CutModuleName(ResolveFileName(handle));
}

std::string FileSystemPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string DebugLogPath() {
    return DebugLogPathOr("/lorq.log.txt");
}

void ListPlainFiles(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = opendir(FileSystemPath(folder).c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat status {};
        if (stat(FileSystemPath(folder + name).c_str(), &status) != 0) continue;
        if ((status.st_mode & 0xF000) == 0x4000) continue; // a folder
        names.push_back(name);
    }
    closedir(dir);
}

// A user process has no speaker beep here; the terminal bell is the nearest
// thing. Never standard output or error: a host may have closed or redirected them.
int Beep(int, int) {
    const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return 0;
    const bool written = write(fd, "\a", 1) == 1;
    close(fd);
    return written ? 1 : 0;
}

int32_t MilliClock() {
    return static_cast<int32_t>(MonotonicMs() - Module().loadMs);
}

void* AllocateResident(std::size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
#if defined(MADV_POPULATE_WRITE)
    // Commits every page in one call, each a private page of its own (not the
    // shared zero page), and says when it could not (kernels before 5.14, or
    // no memory), unlike MAP_POPULATE, which fails silently.
    if (madvise(block, bytes, MADV_POPULATE_WRITE) == 0) return block;
#endif
    // A trap per page, taken here rather than by the audio thread.
    WriteEveryPage(block, bytes);
    return block;
}

void FreeResident(void* block, std::size_t bytes) {
    if (block) munmap(block, bytes);
}

} // namespace platform

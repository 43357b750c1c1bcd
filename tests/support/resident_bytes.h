// The process's resident memory, for the tests and benchmarks that measure
// what an instance keeps in physical memory (Linux: /proc/self/statm).
#pragma once

#include <cstdio>
#include <unistd.h>

namespace tmxtest {

// Resident memory of the process in bytes (0 where it cannot be read).
inline long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace tmxtest

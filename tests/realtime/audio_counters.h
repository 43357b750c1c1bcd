// Counts heap allocations and lock operations made by one thread while it is
// armed, and can make that thread's allocations fail on demand. The counting
// definitions live in audio_counters.cpp, which replaces the global
// allocation functions and interposes the pthread locking calls of the test
// executable it is linked into.
//
// Counted: every operator new/new[] (sized, aligned, nothrow); malloc,
// calloc, realloc, aligned_alloc and posix_memalign where no sanitizer owns
// them; pthread_mutex_lock/trylock/timedlock, pthread_rwlock_rdlock/wrlock,
// pthread_spin_lock and sem_wait. std::mutex, std::shared_mutex and
// std::condition_variable (whose wait needs a locked mutex) all come through
// one of these.
#pragma once

namespace realtime {

struct Counts {
    long allocations = 0;
    long locks = 0;
};

// Starts counting on the calling thread, from zero.
void Arm();
// While armed, every operator new on the calling thread from the n-th one
// after Arm() on (0 = the first) fails as memory that has run out does: the
// throwing forms throw std::bad_alloc, the nothrow forms answer null.
// Disarm() ends it.
void FailAllocationsFrom(long n);
// Stops counting and answers what was counted since Arm().
Counts Disarm();
// Whether malloc and its relatives are counted in this build (not under
// AddressSanitizer, which owns them).
bool CountsMalloc();

} // namespace realtime

/*
 * Counts, per thread, heap allocations and lock calls made while a test has armed that thread, and
 * can make operator new fail from a chosen count on. The global operator new and delete family is
 * replaced, and malloc-family and pthread lock symbols are defined here; each wrapper bumps a
 * thread_local counter when armed and forwards to glibc's __libc_* entry points or to the next
 * definition found through dlsym(RTLD_NEXT). Under a sanitizer the malloc wrappers are left out
 * and operator new takes memory through std::malloc or std::aligned_alloc instead. All state is
 * thread_local, so one thread's counting never sees another thread's calls.
 */
#include "tests/realtime/audio_counters.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro; clang reports each sanitizer through
// __has_feature, checked below.
#define TMX_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define TMX_SANITIZER_OWNS_MALLOC 1
#endif
#endif

namespace realtime {
namespace {

thread_local bool armed = false;
thread_local Counts counts;
thread_local long failFrom = -1; // operator new number (since Arm) from which all fail

inline void CountAllocation() {
    if (armed) ++counts.allocations;
}
inline void CountLock() {
    if (armed) ++counts.locks;
}
// Whether the allocation being made (already counted) must fail.
inline bool AllocationFails() {
    // counts.allocations already includes this allocation, so with failFrom 0 the first new after
    // Arm sees 1 > 0 and fails; with failFrom 2 the first two succeed and the third fails.
    return armed && failFrom >= 0 && counts.allocations > failFrom;
}

} // namespace

void Arm() {
    // Counts are reset but failFrom is left alone, so FailAllocationsFrom may be called before or
    // after Arm.
    counts = Counts();
    armed = true;
}

void FailAllocationsFrom(long n) {
    failFrom = n;
}

Counts Disarm() {
    armed = false;
    // Clearing failFrom here keeps a failure setting from outliving one armed stretch.
    failFrom = -1;
    return counts;
}

bool CountsMalloc() {
#if defined(TMX_SANITIZER_OWNS_MALLOC)
    return false;
#else
    return true;
#endif
}

} // namespace realtime

// ------------------------------------------------------------------ allocation

#if !defined(TMX_SANITIZER_OWNS_MALLOC)
// glibc's own entry points, exported for exactly this kind of wrapper.
extern "C" {
// Declared to reach glibc's allocator directly; the wrappers below call these rather than malloc
// itself, which would recurse into them.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// The malloc-family wrappers only count; they never fail, since only operator new is subject to
// FailAllocationsFrom.
void* malloc(std::size_t size) {
    realtime::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    realtime::CountAllocation();
    return __libc_calloc(count, size);
}
// Counted whether realloc grows, shrinks or receives a null pointer.
void* realloc(void* p, std::size_t size) {
    realtime::CountAllocation();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    realtime::CountAllocation();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    realtime::CountAllocation();
    void* p = __libc_memalign(align, size);
    // posix_memalign reports failure as an error code and leaves *out unset.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace {
// Memory for operator new, not counted a second time as a malloc.
void* Raw(std::size_t size, std::size_t align) {
#if defined(TMX_SANITIZER_OWNS_MALLOC)
    // Under a sanitizer the size is rounded up to a multiple of align for aligned_alloc, e.g. 100
    // bytes at 64 becomes 128; plain requests go to malloc.
    return align ? std::aligned_alloc(align, (size + align - 1) / align * align)
                 : std::malloc(size);
#else
    // Going straight to glibc keeps operator new from being counted a second time through the
    // malloc wrapper.
    return align ? __libc_memalign(align, size) : __libc_malloc(size);
#endif
}
void* Allocate(std::size_t size, std::size_t align = 0) {
    realtime::CountAllocation();
    // The count comes first, so an allocation made to fail still appears in the counts.
    if (realtime::AllocationFails()) throw std::bad_alloc();
    // A zero-byte request asks for 1 byte so new still returns a distinct non-null pointer.
    if (void* p = Raw(size ? size : 1, align)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    return Allocate(size, static_cast<std::size_t>(align));
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms catch the bad_alloc from Allocate, whether forced by FailAllocationsFrom or
// from real exhaustion, and answer null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
// Every delete form frees with std::free, since all memory from Raw comes from the malloc family;
// size and alignment arguments are not needed for it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

// ----------------------------------------------------------------------- locks

namespace {
using MutexCall = int (*)(pthread_mutex_t*);
using MutexTimedCall = int (*)(pthread_mutex_t*, const timespec*);
using RwCall = int (*)(pthread_rwlock_t*);
using SpinCall = int (*)(pthread_spinlock_t*);
using SemCall = int (*)(sem_t*);
// Cached next definitions of the lock calls, null until looked up.
MutexCall nextMutexLock, nextMutexTrylock;
MutexTimedCall nextMutexTimedlock;
RwCall nextRdlock, nextWrlock;
SpinCall nextSpinLock;
SemCall nextSemWait;

// The next definition of a symbol (libc's). All are looked up before main, so
// that no lookup runs (and allocates) while a thread is armed.
template <typename Function> Function Next(Function& cache, const char* name) {
    // RTLD_NEXT finds the definition after this object's own; the cache means each name is looked
    // up once.
    if (!cache) cache = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return cache;
}
// Runs before main, so the lookups, which may allocate, happen before any thread is armed.
__attribute__((constructor)) void LookUpLockCalls() {
    Next(nextMutexLock, "pthread_mutex_lock");
    Next(nextMutexTrylock, "pthread_mutex_trylock");
    Next(nextMutexTimedlock, "pthread_mutex_timedlock");
    Next(nextRdlock, "pthread_rwlock_rdlock");
    Next(nextWrlock, "pthread_rwlock_wrlock");
    Next(nextSpinLock, "pthread_spin_lock");
    Next(nextSemWait, "sem_wait");
}
} // namespace

extern "C" {
// Each lock wrapper counts the call, even a trylock that fails, then forwards the caller's
// arguments and returns the real call's result.
int pthread_mutex_lock(pthread_mutex_t* m) {
    realtime::CountLock();
    return Next(nextMutexLock, "pthread_mutex_lock")(m);
}
int pthread_mutex_trylock(pthread_mutex_t* m) {
    realtime::CountLock();
    return Next(nextMutexTrylock, "pthread_mutex_trylock")(m);
}
int pthread_mutex_timedlock(pthread_mutex_t* m, const timespec* t) {
    realtime::CountLock();
    return Next(nextMutexTimedlock, "pthread_mutex_timedlock")(m, t);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* l) {
    realtime::CountLock();
    return Next(nextRdlock, "pthread_rwlock_rdlock")(l);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* l) {
    realtime::CountLock();
    return Next(nextWrlock, "pthread_rwlock_wrlock")(l);
}
int pthread_spin_lock(pthread_spinlock_t* l) {
    realtime::CountLock();
    return Next(nextSpinLock, "pthread_spin_lock")(l);
}
// sem_wait is counted with the locks since it can block the calling thread.
int sem_wait(sem_t* s) {
    realtime::CountLock();
    return Next(nextSemWait, "sem_wait")(s);
}
}

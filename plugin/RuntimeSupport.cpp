// The DLL's own versions of three small parts of the C++ runtime, each of which would otherwise
// link far more than it does:
// - the error throwers the standard containers call (a string too long, an index out of
//   range): the runtime's build them from its older reference-counted string classes and
//   formatting code (about 60 KB). The plug-in catches every exception at its borders with
//   catch (...), so the types only need to be exceptions; running out of room still throws
//   std::bad_alloc.
// - the guards of function-local statics: the runtime's wait on the POSIX thread library
//   (about 32 KB). These wait on the guard itself with interlocked operations.
// - the eight POSIX thread calls the exception machinery makes (its locks, one-time set-up and
//   per-thread slots), on the platform's slim locks, one-time initialisation and TLS slots, so
//   the POSIX thread library is not linked at all.
// Test programs and tools link the runtime's own versions; only the DLL links these.
#if defined(__GLIBCXX__)

#include <windows.h>

#include <cxxabi.h>
#include <exception>
#include <new>

namespace {

// What the containers' logic errors throw here.
class ContainerError : public std::exception
{
public:
    explicit ContainerError(const char* what) noexcept : what_(what != nullptr ? what : "container error") {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;
};

// The guard is 64 bits: the compiler's inline check reads its first byte (non-zero once the
// static is built); the second 32-bit word holds the id of the thread building it, or 0.
volatile LONG* GuardDone(__cxxabiv1::__guard* guard)
{
    return reinterpret_cast<volatile LONG*>(guard);
}

volatile LONG* GuardBuilder(__cxxabiv1::__guard* guard)
{
    return reinterpret_cast<volatile LONG*>(guard) + 1;
}

bool GuardIsDone(__cxxabiv1::__guard* guard)
{
    return (InterlockedCompareExchange(GuardDone(guard), 0, 0) & 0xFF) != 0;
}

} // namespace

namespace std {

void __throw_bad_alloc()
{
    throw std::bad_alloc();
}

void __throw_bad_array_new_length()
{
    throw std::bad_array_new_length();
}

void __throw_length_error(const char*)
{
    // A container asked for more than it can ever hold: no memory can satisfy it.
    throw std::bad_alloc();
}

void __throw_logic_error(const char* what)
{
    throw ContainerError(what);
}

void __throw_out_of_range_fmt(const char* format, ...)
{
    throw ContainerError(format);
}

} // namespace std

namespace __cxxabiv1 {

extern "C" int __cxa_guard_acquire(__guard* guard)
{
    const LONG self = static_cast<LONG>(GetCurrentThreadId());
    for (;;) {
        if (GuardIsDone(guard)) return 0;
        const LONG builder = InterlockedCompareExchange(GuardBuilder(guard), self, 0);
        if (builder == 0) {
            if (!GuardIsDone(guard)) return 1; // this thread builds the static
            InterlockedExchange(GuardBuilder(guard), 0);
            return 0;
        }
        // The static's own initialiser reached it again. The runtime's guard throws here, which
        // ends the program since nothing may leave a guard call; waiting would hang instead.
        if (builder == self) std::terminate();
        SwitchToThread(); // another thread builds it: wait until it is done or gives up
    }
}

extern "C" void __cxa_guard_release(__guard* guard) noexcept
{
    InterlockedExchange(GuardDone(guard), 1);
    InterlockedExchange(GuardBuilder(guard), 0);
}

extern "C" void __cxa_guard_abort(__guard* guard) noexcept
{
    InterlockedExchange(GuardBuilder(guard), 0);
}

} // namespace __cxxabiv1

// The thread calls of the unwinder, the exception allocator and the emulated thread-local
// storage. The types are those of the runtime's thread library on this target: a mutex and a
// once flag are one pointer-sized word, a key is an unsigned index.
namespace {

// The static initialiser of a mutex is -1; a slim lock starts as 0.
constexpr LONG_PTR kStaticMutex = -1;

PSRWLOCK SlimLock(intptr_t* mutex)
{
    static_assert(sizeof(intptr_t) == sizeof(SRWLOCK), "a mutex word holds a slim lock");
    InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(mutex), nullptr,
                                      reinterpret_cast<PVOID>(kStaticMutex));
    return reinterpret_cast<PSRWLOCK>(mutex);
}

BOOL CALLBACK RunOnce(PINIT_ONCE, PVOID routine, PVOID*)
{
    reinterpret_cast<void (*)()>(routine)();
    return TRUE;
}

} // namespace

extern "C" {

int pthread_mutex_init(intptr_t* mutex, const void*)
{
    *mutex = 0; // only plain (non-recursive) mutexes are made by these callers
    return 0;
}

int pthread_mutex_destroy(intptr_t*)
{
    return 0;
}

int pthread_mutex_lock(intptr_t* mutex)
{
    AcquireSRWLockExclusive(SlimLock(mutex));
    return 0;
}

int pthread_mutex_unlock(intptr_t* mutex)
{
    ReleaseSRWLockExclusive(reinterpret_cast<PSRWLOCK>(mutex));
    return 0;
}

int pthread_once(long* once, void (*routine)())
{
    static_assert(sizeof(long) == sizeof(INIT_ONCE), "a once flag holds a one-time initialisation");
    InitOnceExecuteOnce(reinterpret_cast<PINIT_ONCE>(once), RunOnce, reinterpret_cast<PVOID>(routine), nullptr);
    return 0;
}

// The destructor is not run when a thread ends: the only caller keeps one small block per
// thread there, and the installer runs few threads.
int pthread_key_create(unsigned* key, void (*)(void*))
{
    const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) return ERROR_NOT_ENOUGH_MEMORY;
    *key = slot;
    return 0;
}

void* pthread_getspecific(unsigned key)
{
    return TlsGetValue(key);
}

int pthread_setspecific(unsigned key, const void* value)
{
    return TlsSetValue(key, const_cast<void*>(value)) ? 0 : ERROR_INVALID_PARAMETER;
}

} // extern "C"

#endif

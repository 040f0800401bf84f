// The DLL's own runtime pieces (plugin/RuntimeSupport.cpp) in a program of their own: static
// guards raced by several threads, a guard given up by a throwing initialiser, the container
// errors, and exceptions thrown on several threads at once (the
// exception machinery's locks, one-time set-up and per-thread slots). No test framework: it
// would link the runtime's own versions of the same functions. Prints what failed; exit 1.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++g_failures;
    }
}

volatile LONG g_built = 0;

struct Slow
{
    Slow()
    {
        InterlockedIncrement(&g_built);
        Sleep(50); // the other threads arrive while this one builds
    }
    int value = 42;
};

Slow& Shared()
{
    static Slow instance;
    return instance;
}

volatile LONG g_thrown = 0;

DWORD WINAPI Racer(LPVOID result)
{
    *static_cast<Slow**>(result) = &Shared();
    for (int i = 0; i < 200; ++i) {
        try {
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            InterlockedIncrement(&g_thrown);
        }
    }
    return 0;
}

int g_attempts = 0;

int FailsOnce()
{
    if (++g_attempts == 1) throw std::bad_alloc();
    return 7;
}

int Retried()
{
    static int value = FailsOnce();
    return value;
}

} // namespace

int main()
{
    // Four threads meet one static: built once, every thread gets the same object.
    Slow* seen[4] = {};
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) threads[i] = CreateThread(nullptr, 0, Racer, &seen[i], 0, nullptr);
    WaitForMultipleObjects(4, threads, TRUE, 10000);
    for (HANDLE h : threads) CloseHandle(h);
    Check(g_built == 1, "a static raced by four threads is built once");
    for (Slow* s : seen) Check(s == &Shared() && s->value == 42, "every thread sees the built static");
    Check(g_thrown == 800, "exceptions thrown and caught on four threads at once");

    // An initialiser that throws leaves the static unbuilt; the next call builds it.
    bool threw = false;
    try {
        Retried();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    Check(threw, "the throwing initialiser's exception reaches the caller");
    Check(Retried() == 7 && g_attempts == 2, "a static whose initialiser threw is built by the next call");

    // The containers' errors: exceptions the plug-in's borders catch.
    bool range = false;
    try {
        std::wstring text(L"abc");
        text.at(5);
    } catch (const std::exception& e) {
        range = e.what() != nullptr;
    }
    Check(range, "an index out of range throws an exception with a message");
    bool length = false;
    try {
        std::wstring text;
        text.reserve(text.max_size() + 1);
    } catch (const std::bad_alloc&) {
        length = true;
    }
    Check(length, "a string asked to grow past its maximum throws bad_alloc");
    bool tooMany = false;
    try {
        std::vector<int> v;
        v.resize(v.max_size() + 1);
    } catch (const std::exception&) {
        tooMany = true;
    }
    Check(tooMany, "a vector asked to grow past its maximum throws");

    std::printf(g_failures == 0 ? "ok: runtime support\n" : "%d failure(s)\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}

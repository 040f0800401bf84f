// Included before every source of a GCC build (see the root CMakeLists). The platform's
// functions (everything the Windows headers declare as imported) never throw a C++ exception
// into their caller: this toolchain's unwinder cannot cross their frames, so no exception may
// leave one of our window procedures, hooks or callbacks they call. Declared so, a function that
// calls only them needs no clean-up code for an exception and, built without asynchronous unwind
// tables, no unwind record either.
#pragma once
#if defined(__GNUC__) && !defined(DECLSPEC_IMPORT)
#define DECLSPEC_IMPORT __declspec(dllimport) __attribute__((nothrow))
#endif

// Included before every source of a GCC build (see the root CMakeLists). libstdc++ declares
// its string classes as instantiated in the library, so the first use of a string member
// links the whole prebuilt instantiation of every member (about 35 KB for each character
// type). Instantiated in our own objects instead, only the members we call are kept by the
// linker's section garbage collection. The value -1 switches off only the string
// declarations; the rest of the library keeps its prebuilt instantiations.
#pragma once
#if defined(__cplusplus)
#include <bits/c++config.h>
#if defined(__GLIBCXX__) && defined(_GLIBCXX_EXTERN_TEMPLATE) && _GLIBCXX_EXTERN_TEMPLATE > 0
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
#endif
#endif

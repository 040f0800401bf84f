// The DLL's own terminate handler. GCC's default one prints the escaping exception's type
// through its symbol demangler (about 46 KB of the DLL); an installer has no console to read
// it, and the plug-in catches every exception at its borders anyway, so this one only ends
// the process, as the default one does after printing.
#include <cstdlib>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx
#endif

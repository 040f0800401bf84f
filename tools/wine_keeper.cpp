// Resident helper for test runs under Wine: holding a screen DC keeps Wine's desktop
// process alive, so each GUI test process does not start (and wait on) a new one.
// Optional argument: a file to create once the DC is held, so the caller knows it is ready.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HDC screen = GetDC(nullptr);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv != nullptr && argc > 1) {
        HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    if (argv != nullptr)
        LocalFree(argv);
    // Sleep until the test runner kills this process; the DC is released with it.
    (void)screen;
    for (;;)
        Sleep(INFINITE);
}

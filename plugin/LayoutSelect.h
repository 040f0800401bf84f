#pragma once
// Which layout file a language gets, the window's DPI, and the DPI scaling of layout text.
#include <string>
#include <windows.h>

namespace Vantrel {

// The layout file name for a language id (a decimal number as the installer writes it): "layout-" + id +
// ".xml" when that file is in folder; else a layout of the folder in the same primary language (its
// default sub-language first, then the lowest id); else "layout-1033.xml".
std::wstring SelectLayoutFile(const std::wstring& folder, const std::wstring& languageId);

// How the system asks applications to look.
enum SystemAppearance {
    AppearanceLight = 0,         // the apps theme is light (or the system has no apps theme)
    AppearanceDark = 1,          // the apps theme is dark
    AppearanceHighContrast = 2,  // high contrast is on (it wins over the apps theme)
};

// The appearance the system asks for now: high contrast from SPI_GETHIGHCONTRAST, dark from
// AppsUseLightTheme = 0 under HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize.
SystemAppearance ReadSystemAppearance();

// The layout file for an appearance: "layout-<id>-dark.xml" or "layout-<id>-contrast.xml" when the
// skin folder has it, else the language's own file.
std::wstring SelectLayoutVariant(const std::wstring& folder, const std::wstring& fileName, SystemAppearance appearance);

// Whether the language id (decimal, as the installer gives it) names a language read right to
// left: Arabic, Hebrew, Persian, Urdu and the others the system lists so.
bool IsRightToLeftLanguage(const std::wstring& languageId);

// The window's DPI from user32's GetDpiForWindow when the system has it, else 96.
int GetWindowDpi(HWND window);

// value * dpi / 96 rounded to nearest, halves away from zero (as MulDiv rounds).
int ScaleForDpi(int value, int dpi);

// The UTF-8 file at path as text, unscaled; empty on any failure.
std::wstring LoadLayoutText(const std::wstring& path);

// The UTF-8 file at path (at most the document's 4 MiB) as text, its size attributes scaled for dpi;
// empty on any failure.
std::wstring LoadScaledLayout(const std::wstring& path, int dpi);

// Scales the size attributes of already decoded layout text (unchanged at 96 DPI).
std::wstring ScaleLayoutText(const std::wstring& text, int dpi);

// Text without the byte-order marks and XML white space before its first element.
std::wstring TrimLayoutStart(const std::wstring& text);

// ECMAScript's \s: white space and line terminators, U+FEFF included.
bool IsScriptSpace(wchar_t c);

}  // namespace Vantrel

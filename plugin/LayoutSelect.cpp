#include "plugin/LayoutSelect.h"

#include <climits>
#include <vector>

#include "plugin/SkinInputs.h"
#include "ui/core/Dpi.h"
#include "ui/core/NumberText.h"
#include "ui/core/ResourceFiles.h"
#include "ui/markup/LayoutScale.h"
#include "ui/markup/XmlDocument.h"

namespace Vantrel {

namespace {

const int kEnglishLanguage = 1033;
const int kDefaultSubLanguage = 1;       // SUBLANG_DEFAULT
const int kPrimaryLanguageBits = 0x3FF;  // PRIMARYLANGID
const int kSubLanguageShift = 10;
const int kMaxLanguageId = 0xFFFF;
const wchar_t kLayoutPrefix[] = L"layout-";
const wchar_t kLayoutSuffix[] = L".xml";

// A language id written as the installer writes it: decimal digits without a leading zero, in
// the range of a LANGID; 0 for anything else.
int ParseLanguageId(const std::wstring& text)
{
    if (text.empty() || text.size() > 5 || text[0] == L'0')
        return 0;
    int id = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        id = id * 10 + (c - L'0');
    }
    return id <= kMaxLanguageId ? id : 0;
}

int PrimaryLanguage(int id)
{
    return id & kPrimaryLanguageBits;
}

int MakeLanguageId(int primary, int sub)
{
    return (sub << kSubLanguageShift) | primary;
}

std::wstring LayoutFileName(int id)
{
    return kLayoutPrefix + SkinUI::DecimalText(id) + kLayoutSuffix;
}

// A file of the skin's folder or an entry of its archive.
bool IsLayoutFile(const std::wstring& path)
{
    return SkinUI::ResourceFileExists(path.c_str());
}

// The lowest id of a layout-<id>.xml in folder whose primary language is primary; 0 when none.
int LowestLayoutOfLanguage(const std::wstring& folder, int primary)
{
    const std::vector<std::wstring> names =
        SkinUI::ListResourceFiles(folder.c_str(), (std::wstring(kLayoutPrefix) + L"*" + kLayoutSuffix).c_str());
    const size_t prefix = wcslen(kLayoutPrefix);
    const size_t suffix = wcslen(kLayoutSuffix);
    int lowest = 0;
    for (const std::wstring& name : names) {
        if (name.size() <= prefix + suffix)
            continue;
        // The pattern also matches longer extensions on some systems: the name must end in ".xml".
        if (_wcsicmp(name.c_str() + name.size() - suffix, kLayoutSuffix) != 0)
            continue;
        const int id = ParseLanguageId(name.substr(prefix, name.size() - prefix - suffix));
        if (id > 0 && PrimaryLanguage(id) == primary && (lowest == 0 || id < lowest))
            lowest = id;
    }
    return lowest;
}

}  // namespace

std::wstring SelectLayoutFile(const std::wstring& folder, const std::wstring& languageId)
{
    const std::wstring fallback = LayoutFileName(kEnglishLanguage);
    // Only a canonical id names a file: the id becomes part of a path.
    const int id = ParseLanguageId(languageId);
    if (id <= 0)
        return fallback;
    const std::wstring own = LayoutFileName(id);
    if (IsLayoutFile(SkinFilePath(folder, own)))
        return own;
    const int primary = PrimaryLanguage(id);
    const std::wstring main = LayoutFileName(MakeLanguageId(primary, kDefaultSubLanguage));
    if (IsLayoutFile(SkinFilePath(folder, main)))
        return main;
    const int other = LowestLayoutOfLanguage(folder, primary);
    return other > 0 ? LayoutFileName(other) : fallback;
}

SystemAppearance ReadSystemAppearance()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0)
        return AppearanceHighContrast;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return AppearanceLight;
    DWORD value = 1;
    DWORD type = 0;
    DWORD size = sizeof(value);
    const LONG read = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_DWORD && value == 0 ? AppearanceDark : AppearanceLight;
}

std::wstring SelectLayoutVariant(const std::wstring& folder, const std::wstring& fileName, SystemAppearance appearance)
{
    if (appearance == AppearanceLight)
        return fileName;
    const size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos)
        return fileName;
    const std::wstring variant =
        fileName.substr(0, dot) + (appearance == AppearanceDark ? L"-dark" : L"-contrast") + fileName.substr(dot);
    return IsLayoutFile(folder + L"\\" + variant) ? variant : fileName;
}

bool IsRightToLeftLanguage(const std::wstring& languageId)
{
    if (languageId.empty() || languageId.size() > 9)
        return false;
    unsigned long id = 0;
    for (wchar_t c : languageId) {
        if (c < L'0' || c > L'9')
            return false;
        id = id * 10 + static_cast<unsigned long>(c - L'0');
    }
    if (id == 0 || id > 0xFFFF)
        return false;
    // The primary languages written right to left (Arabic, Hebrew, Urdu, Persian, Yiddish,
    // Sindhi, Syriac, Pashto, Divehi, Uyghur, Central Kurdish).
    static const unsigned kRightToLeft[] = {0x01, 0x0D, 0x20, 0x29, 0x3D, 0x59, 0x5A, 0x63, 0x65, 0x80, 0x92};
    const unsigned primary = static_cast<unsigned>(id) & 0x3FF;
    for (unsigned rtl : kRightToLeft) {
        if (primary == rtl)
            return true;
    }
    // Scripts of other languages as the system reads them (LOCALE_IREADINGLAYOUT: 1 is right to left).
    wchar_t layout[4] = {};
    if (GetLocaleInfoW(MAKELCID(static_cast<LANGID>(id), SORT_DEFAULT), 0x70 /* LOCALE_IREADINGLAYOUT */, layout, 4) > 0)
        return layout[0] == L'1';
    return false;
}

int GetWindowDpi(HWND window)
{
    typedef UINT(WINAPI * GetDpiForWindowFn)(HWND);
    // user32 is always loaded in a GUI process; looked up each time, as older systems lack it.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr)
        return 96;
    GetDpiForWindowFn getDpi =
        reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    if (getDpi == nullptr)
        return 96;
    return static_cast<int>(getDpi(window));
}

int ScaleForDpi(int value, int dpi)
{
    return SkinUI::ScaleForDpi(value, dpi);
}

std::wstring ScaleLayoutText(const std::wstring& text, int dpi)
{
    return SkinUI::ScaleLayoutText(text, dpi);
}

bool IsScriptSpace(wchar_t c)
{
    return SkinUI::IsScriptSpace(c);
}

std::wstring LoadLayoutText(const std::wstring& path)
{
    try {
        // From the skin's folder or archive; the document's own limit for layout files: a
        // larger file is no layout this DLL builds.
        std::vector<BYTE> raw;
        if (SkinUI::ReadResourceFile(path.c_str(), static_cast<DWORD>(SkinUI::CXmlDocument::MaxFileSize), raw) !=
            SkinUI::ResourceReadOk)
            return std::wstring();
        const char* bytes = reinterpret_cast<const char*>(raw.data());
        const int byteCount = static_cast<int>(raw.size());
        int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, byteCount, nullptr, 0);
        if (length <= 0)
            return std::wstring();
        std::wstring text(static_cast<size_t>(length), L'\0');
        if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, byteCount, &text[0], length) != length)
            return std::wstring();
        return text;
    } catch (...) {
        return std::wstring();
    }
}

std::wstring LoadScaledLayout(const std::wstring& path, int dpi)
{
    return ScaleLayoutText(LoadLayoutText(path), dpi);
}

std::wstring TrimLayoutStart(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == 0xFEFF || text[i] == L' ' || text[i] == L'\t' || text[i] == L'\r' || text[i] == L'\n'))
        ++i;
    return text.substr(i);
}

}  // namespace Vantrel

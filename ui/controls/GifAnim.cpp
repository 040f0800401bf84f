#include "ui/controls/GifAnim.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CGifAnimUI::GetClass() const { return L"GifAnim"; }

LPVOID CGifAnimUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"GifAnim") == 0) return static_cast<CGifAnimUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

} // namespace SkinUI

#include "ui/controls/TileLayout.h"

#include <cwchar>

namespace SkinUI {

LPCWSTR CTileLayoutUI::GetClass() const { return L"TileLayout"; }

LPVOID CTileLayoutUI::GetInterface(LPCWSTR pstrName)
{
    if (pstrName != nullptr && wcscmp(pstrName, L"TileLayout") == 0) return static_cast<CTileLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

} // namespace SkinUI

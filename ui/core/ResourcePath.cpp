/*
 * Keeps one folder text for the whole process, handed out by reference, so a later set shows
 * through it.
 */
#include "ui/core/ResourcePath.h"

namespace SkinUI {

namespace {

CUIString& ResourcePathStore()
{
    static CUIString s_path;
    return s_path;
}

} // namespace

const CUIString& GetSharedResourcePath()
{
    return ResourcePathStore();
}

void SetSharedResourcePath(LPCWSTR pStrPath)
{
    CUIString& path = ResourcePathStore();
    path = pStrPath;
    int len = path.GetLength();
    // An empty text stays empty, without a separator.
    if (len > 0) {
        wchar_t last = path.GetAt(len - 1);
        if (last != L'\\' && last != L'/') path += L'\\';
    }
}

} // namespace SkinUI

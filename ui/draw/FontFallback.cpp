// Font fallback for text runs through Uniscribe's ScriptString operations.
#include "ui/draw/FontFallback.h"
#include "ui/draw/UnitAdvances.h"

#include <usp10.h>

#include <new>
#include <vector>

namespace SkinUI {

namespace {

typedef HRESULT(WINAPI* ScriptStringAnalyseFn)(HDC, const void*, int, int, int, DWORD, int, SCRIPT_CONTROL*,
                                                SCRIPT_STATE*, const int*, SCRIPT_TABDEF*, const BYTE*,
                                                SCRIPT_STRING_ANALYSIS*);
typedef HRESULT(WINAPI* ScriptStringOutFn)(SCRIPT_STRING_ANALYSIS, int, int, UINT, const RECT*, int, int, BOOL);
typedef HRESULT(WINAPI* ScriptStringFreeFn)(SCRIPT_STRING_ANALYSIS*);
typedef const SIZE*(WINAPI* ScriptStringPSizeFn)(SCRIPT_STRING_ANALYSIS);
typedef HRESULT(WINAPI* ScriptStringGetLogicalWidthsFn)(SCRIPT_STRING_ANALYSIS, int*);

// usp10 from the system directory, never by bare name; resolved once.
struct Uniscribe
{
    ScriptStringAnalyseFn analyse = nullptr;
    ScriptStringOutFn out = nullptr;
    ScriptStringFreeFn free = nullptr;
    ScriptStringPSizeFn size = nullptr;
    ScriptStringGetLogicalWidthsFn widths = nullptr;
    bool ok = false;

    Uniscribe()
    {
        wchar_t path[MAX_PATH] = {};
        UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
        const wchar_t name[] = L"\\usp10.dll";
        if (length == 0 || length + sizeof(name) / sizeof(name[0]) >= MAX_PATH) return;
        if (path[length - 1] == L'\\') --length;
        lstrcpyW(path + length, name);
        HMODULE module = ::LoadLibraryW(path);
        if (module == nullptr) return;
        ok = Resolve(module, "ScriptStringAnalyse", analyse) && Resolve(module, "ScriptStringOut", out) &&
             Resolve(module, "ScriptStringFree", free) && Resolve(module, "ScriptString_pSize", size) &&
             Resolve(module, "ScriptStringGetLogicalWidths", widths);
    }

    template <typename F>
    static bool Resolve(HMODULE module, const char* name, F& function)
    {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
        return function != nullptr;
    }
};

const Uniscribe& Api()
{
    static Uniscribe api;
    return api;
}

// One analysed run; freed with the object.
class Analysis
{
public:
    // Shaped in left-to-right order: a right-to-left line is cut into pieces by VisualPieces
    // first, and the letters of a right-to-left piece are still ordered right to left.
    Analysis(HDC hDC, LPCWSTR text, int length)
    {
        const Uniscribe& api = Api();
        if (!api.ok || length <= 0) return;
        const DWORD flags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK;
        const int glyphs = length + length / 2 + 16;
        if (FAILED(api.analyse(hDC, text, length, glyphs, -1, flags, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &m_ssa)))
            m_ssa = nullptr;
    }
    ~Analysis()
    {
        if (m_ssa != nullptr) Api().free(&m_ssa);
    }
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    bool IsValid() const { return m_ssa != nullptr; }
    SCRIPT_STRING_ANALYSIS Get() const { return m_ssa; }

private:
    SCRIPT_STRING_ANALYSIS m_ssa = nullptr;
};

enum Direction { DirLeft, DirRight, DirNeutral };

bool IsRightToLeftChar(wchar_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

Direction DirectionOf(wchar_t c)
{
    if (IsRightToLeftChar(c)) return DirRight;
    if ((c >= L'0' && c <= L'9') || ::IsCharAlphaNumericW(c)) return DirLeft;
    return DirNeutral;
}

// The text of a right-to-left line in visual pieces, first (rightmost) first: runs of
// right-to-left letters with the blanks and marks between them, runs of left-to-right text
// (letters, digits and what lies between them), and the neutral characters at their edges,
// which follow the line's right-to-left direction. Each piece is then shaped on its own.
struct Piece
{
    int start;
    int length;
};

std::vector<Piece> VisualPieces(LPCWSTR text, int length)
{
    std::vector<Direction> dir(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) dir[static_cast<size_t>(i)] = DirectionOf(text[i]);
    // A neutral between two strong characters of one direction takes it; else right to left.
    std::vector<Direction> resolved(dir);
    for (int i = 0; i < length; ++i) {
        if (dir[static_cast<size_t>(i)] != DirNeutral) continue;
        int before = i - 1;
        while (before >= 0 && dir[static_cast<size_t>(before)] == DirNeutral) --before;
        int after = i + 1;
        while (after < length && dir[static_cast<size_t>(after)] == DirNeutral) ++after;
        const bool between = before >= 0 && after < length && dir[static_cast<size_t>(before)] == dir[static_cast<size_t>(after)];
        resolved[static_cast<size_t>(i)] = between ? dir[static_cast<size_t>(before)] : DirNeutral;
    }
    std::vector<Piece> pieces;
    for (int i = 0; i < length;) {
        int end = i + 1;
        if (resolved[static_cast<size_t>(i)] == DirNeutral) {
            // Neutrals at a direction change: one piece each, read right to left.
        } else {
            while (end < length && resolved[static_cast<size_t>(end)] == resolved[static_cast<size_t>(i)]) ++end;
        }
        pieces.push_back(Piece{i, end - i});
        i = end;
    }
    return pieces;
}

bool IsAscii(LPCWSTR text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] >= 0x80) return false;
    return true;
}

// Draws a run at the advances it measures with. Layouts place what follows a run at its measured
// extent; where a renderer spreads hinted glyphs wider than it measures them, a plain TextOutW
// would eat the blank before the next run and push a line's end past its box. The advances come
// from the font's unit table the measuring used, so drawing measures nothing again.
void DrawMeasured(HDC hDC, int x, int y, LPCWSTR text, int length)
{
    CUnitAdvances* units = length > 1 ? CUnitAdvances::ForSelectedFont(hDC) : nullptr;
    if (units != nullptr && units->Prepare(hDC, text, length)) { // false for surrogate pairs
        int inlineAdvances[128];
        std::vector<int> heap;
        int* advances = inlineAdvances;
        if (length > 128) {
            heap.resize(static_cast<size_t>(length));
            advances = heap.data();
        }
        for (int i = 0; i < length; ++i)
            advances[i] = units->Advance(text[i]);
        if (::ExtTextOutW(hDC, x, y, 0, nullptr, text, static_cast<UINT>(length), advances)) return;
    }
    ::TextOutW(hDC, x, y, text, length);
}

} // namespace

bool CTextRun::IsAvailable()
{
    return Api().ok;
}

bool CTextRun::NeedsFallback(HDC hDC, LPCWSTR text, int length, bool rtl)
{
    if (hDC == nullptr || text == nullptr || length <= 0 || !Api().ok) return false;
    if (rtl) return true;
    if (IsAscii(text, length)) return false;
    WORD inlineIndices[64];
    std::vector<WORD> heap;
    WORD* indices = inlineIndices;
    if (length > 64) {
        heap.resize(static_cast<size_t>(length));
        indices = heap.data();
    }
    if (::GetGlyphIndicesW(hDC, text, length, indices, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) return false;
    for (int i = 0; i < length; ++i)
        if (indices[i] == 0xFFFF) return true;
    return false;
}

SIZE CTextRun::Measure(HDC hDC, LPCWSTR text, int length, bool rtl)
{
    SIZE size = {0, 0};
    if (hDC == nullptr || text == nullptr || length <= 0) return size;
    if (NeedsFallback(hDC, text, length, rtl)) {
        Analysis run(hDC, text, length);
        if (run.IsValid()) {
            if (const SIZE* measured = Api().size(run.Get())) return *measured;
        }
    }
    ::GetTextExtentPoint32W(hDC, text, length, &size);
    return size;
}

void CTextRun::MeasureFit(HDC hDC, LPCWSTR text, int length, int maxExtent, bool rtl, int* fit, int* extents,
                          SIZE* size)
{
    if (fit != nullptr) *fit = 0;
    if (size != nullptr) *size = SIZE{0, 0};
    if (hDC == nullptr || text == nullptr || length <= 0) return;
    if (NeedsFallback(hDC, text, length, rtl)) {
        Analysis run(hDC, text, length);
        std::vector<int> widths;
        if (run.IsValid()) {
            widths.resize(static_cast<size_t>(length));
            if (SUCCEEDED(Api().widths(run.Get(), widths.data()))) {
                int total = 0;
                int fitting = 0;
                for (int i = 0; i < length; ++i) {
                    total += widths[static_cast<size_t>(i)];
                    if (extents != nullptr) extents[i] = total;
                    if (total <= maxExtent && fitting == i) fitting = i + 1;
                }
                if (fit != nullptr) *fit = fitting;
                if (size != nullptr) {
                    const SIZE* measured = Api().size(run.Get());
                    *size = measured != nullptr ? *measured : SIZE{total, 0};
                }
                return;
            }
        }
    }
    INT fitted = 0;
    ::GetTextExtentExPointW(hDC, text, length, maxExtent, &fitted, extents, size);
    if (fit != nullptr) *fit = fitted;
}

void CTextRun::Draw(HDC hDC, int x, int y, LPCWSTR text, int length, bool rtl)
{
    if (hDC == nullptr || text == nullptr || length <= 0) return;
    if (!NeedsFallback(hDC, text, length, rtl)) {
        DrawMeasured(hDC, x, y, text, length);
        return;
    }
    if (rtl) {
        // Pieces from the right edge leftwards, in reading order.
        int right = x + Measure(hDC, text, length, rtl).cx;
        for (const Piece& piece : VisualPieces(text, length)) {
            const int width = MeasurePiece(hDC, text + piece.start, piece.length);
            right -= width;
            DrawPiece(hDC, right, y, text + piece.start, piece.length);
        }
        return;
    }
    DrawPiece(hDC, x, y, text, length);
}

int CTextRun::MeasurePiece(HDC hDC, LPCWSTR text, int length)
{
    Analysis run(hDC, text, length);
    if (run.IsValid()) {
        if (const SIZE* measured = Api().size(run.Get())) return measured->cx;
    }
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(hDC, text, length, &size);
    return size.cx;
}

void CTextRun::DrawPiece(HDC hDC, int x, int y, LPCWSTR text, int length)
{
    Analysis run(hDC, text, length);
    if (run.IsValid() && SUCCEEDED(Api().out(run.Get(), x, y, 0, nullptr, 0, 0, FALSE))) return;
    ::TextOutW(hDC, x, y, text, length);
}

} // namespace SkinUI

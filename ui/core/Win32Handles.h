#pragma once
// The one set of scope guards for Win32 and GDI handles. Every guard releases exactly what its
// constructor took, on every path out of the scope; none of them throws or allocates.
//
//   owning a handle           CHandle<Traits> and its names: CFileHandle, CFindHandle, CGdiObject<T>
//                             (CBitmapHandle, CBrushHandle, CPenHandle, CFontHandle, CRegionHandle),
//                             CDCHandle (a DC made with CreateCompatibleDC / CreateDC)
//   borrowing a DC            CPaintDC (BeginPaint/EndPaint), CWindowDC (GetDC/ReleaseDC)
//   a DC made for the scope   CMemoryDC (CreateCompatibleDC/DeleteDC)
//   changing a DC             CSelectObject (select, restore the previous object),
//                             CSelectOwnedObject (select, restore, then delete the object),
//                             CSavedDC (SaveDC/RestoreDC)
//   GDI+ objects              CHandle with the traits that ui/draw/GdiPlusApi.h declares
#include <windows.h>

namespace SkinUI {

// A handle owned by the guard and released through Traits::Close when the guard ends.
// Traits: `Type`, `static Type Invalid()`, `static void Close(Type)`.
template <class Traits>
class CHandle
{
public:
    typedef typename Traits::Type Type;

    // Takes ownership of `handle` (may be the invalid value).
    explicit CHandle(Type handle = Traits::Invalid()) : m_h(handle) {}
    // Releases the handle it still owns.
    ~CHandle() { Reset(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    // Moves ownership; the source is left empty.
    CHandle(CHandle&& other) noexcept : m_h(other.Detach()) {}
    // Releases the owned handle, then takes the other's.
    CHandle& operator=(CHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }

    // The handle, still owned.
    Type Get() const { return m_h; }
    // The handle, still owned (so a guard passes where the handle is expected).
    operator Type() const { return m_h; }
    // Whether a handle is owned.
    bool IsValid() const { return m_h != Traits::Invalid(); }
    // Gives the handle up without releasing it.
    Type Detach()
    {
        Type h = m_h;
        m_h = Traits::Invalid();
        return h;
    }
    // Releases the owned handle and takes `handle` instead.
    void Reset(Type handle = Traits::Invalid())
    {
        if (m_h != Traits::Invalid() && m_h != handle)
            Traits::Close(m_h);
        m_h = handle;
    }
    // Releases the owned handle and answers where a function that creates through an
    // out-parameter writes the new one.
    Type* Receive()
    {
        Reset();
        return &m_h;
    }

private:
    Type m_h;
};

// Kernel file handles: CreateFile answers INVALID_HANDLE_VALUE on failure.
struct FileHandleTraits
{
    typedef HANDLE Type;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};

// File searches: FindFirstFile answers INVALID_HANDLE_VALUE on failure; FindClose ends one.
struct FindHandleTraits
{
    typedef HANDLE Type;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};

// GDI objects deleted with DeleteObject.
template <class T>
struct GdiObjectTraits
{
    typedef T Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteObject(h); }
};

// DCs made by the caller (CreateCompatibleDC, CreateDC), deleted with DeleteDC.
struct CreatedDCTraits
{
    typedef HDC Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::DeleteDC(h); }
};

// An owned file handle.
typedef CHandle<FileHandleTraits> CFileHandle;
// An owned file search.
typedef CHandle<FindHandleTraits> CFindHandle;
// An owned GDI object of type T.
template <class T>
using CGdiObject = CHandle<GdiObjectTraits<T>>;
// An owned bitmap.
typedef CGdiObject<HBITMAP> CBitmapHandle;
// An owned brush.
typedef CGdiObject<HBRUSH> CBrushHandle;
// An owned pen.
typedef CGdiObject<HPEN> CPenHandle;
// An owned font.
typedef CGdiObject<HFONT> CFontHandle;
// An owned region.
typedef CGdiObject<HRGN> CRegionHandle;
// An owned DC made with CreateCompatibleDC or CreateDC.
typedef CHandle<CreatedDCTraits> CDCHandle;

// BeginPaint/EndPaint for a scope: the window is validated on every path out.
class CPaintDC
{
public:
    // Begins painting `hWnd`; `ps` holds the paint rectangle and `hDC` the paint DC.
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { hDC = ::BeginPaint(hWnd, &ps); }
    // Ends painting.
    ~CPaintDC() { ::EndPaint(m_hWnd, &ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    // The paint DC (null when BeginPaint failed).
    operator HDC() const { return hDC; }

    PAINTSTRUCT ps = {};  // what BeginPaint filled in
    HDC hDC = nullptr;    // the paint DC

private:
    HWND m_hWnd;
};

// GetDC/ReleaseDC for a scope (a null window means the screen).
class CWindowDC
{
public:
    // Borrows the DC of `hWnd`'s client area.
    explicit CWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    // Gives the DC back.
    ~CWindowDC()
    {
        if (m_hDC != nullptr)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    // The borrowed DC (null when GetDC failed).
    HDC Get() const { return m_hDC; }
    // The borrowed DC.
    operator HDC() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// A memory DC compatible with another (or with the screen), deleted at the scope's end.
class CMemoryDC
{
public:
    // Makes the memory DC.
    explicit CMemoryDC(HDC compatible = nullptr) : m_dc(::CreateCompatibleDC(compatible)) {}
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    // The memory DC (null when it could not be made).
    HDC Get() const { return m_dc.Get(); }
    // The memory DC.
    operator HDC() const { return m_dc.Get(); }
    // Whether the DC was made.
    bool IsValid() const { return m_dc.IsValid(); }

private:
    CDCHandle m_dc;
};

// An object selected into a DC for a scope; the previous object is selected back at its end.
// The object itself stays the caller's.
class CSelectObject
{
public:
    // Selects `object` into `hDC` (nothing happens for a null DC or object).
    CSelectObject(HDC hDC, HGDIOBJ object) : m_hDC(hDC)
    {
        if (hDC != nullptr && object != nullptr)
            m_old = ::SelectObject(hDC, object);
        if (m_old == HGDI_ERROR)
            m_old = nullptr;
    }
    // Selects the previous object back.
    ~CSelectObject()
    {
        if (m_old != nullptr)
            ::SelectObject(m_hDC, m_old);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    // Whether the selection took place.
    bool IsSelected() const { return m_old != nullptr; }

private:
    HDC m_hDC;
    HGDIOBJ m_old = nullptr;
};

// An object the guard owns, selected into a DC for a scope: at the end the previous object is
// selected back and then the object is deleted.
class CSelectOwnedObject
{
public:
    // Takes ownership of `object` and selects it into `hDC`.
    CSelectOwnedObject(HDC hDC, HGDIOBJ object) : m_object(object), m_select(hDC, object) {}
    CSelectOwnedObject(const CSelectOwnedObject&) = delete;
    CSelectOwnedObject& operator=(const CSelectOwnedObject&) = delete;
    // Whether the selection took place.
    bool IsSelected() const { return m_select.IsSelected(); }
    // The owned object.
    HGDIOBJ Get() const { return m_object.Get(); }

private:
    // Declared first so it is destroyed last: the object is deselected before it is deleted.
    CGdiObject<HGDIOBJ> m_object;
    CSelectObject m_select;
};

// The DC's state (clip, origin, selections, modes) saved for a scope and restored at its end.
class CSavedDC
{
public:
    // Saves the state of `hDC`.
    explicit CSavedDC(HDC hDC) : m_hDC(hDC), m_saved(hDC != nullptr ? ::SaveDC(hDC) : 0) {}
    // Restores it.
    ~CSavedDC()
    {
        if (m_saved != 0)
            ::RestoreDC(m_hDC, m_saved);
    }
    CSavedDC(const CSavedDC&) = delete;
    CSavedDC& operator=(const CSavedDC&) = delete;
    // Whether the state was saved.
    bool IsSaved() const { return m_saved != 0; }

private:
    HDC m_hDC;
    int m_saved;
};

}  // namespace SkinUI

/*
 * Finds gdiplus.dll in the system directory, resolves its flat functions into one table for the
 * process, and builds the owners of sessions, streams and images on it. The first call to Get
 * fills the table and swaps its Startup and Shutdown for wrappers that share a counter. A session
 * pairs one successful start-up with one shutdown through those wrappers. CGdiPlusImage does not
 * start GDI+ itself, so a session must be running from the load until the image is released. Both
 * loaders drop the old picture, decode into a local handle and let Adopt take it over.
 */
#include "ui/draw/GdiPlusApi.h"

#include <utility>

namespace SkinUI {

namespace {

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    // On failure the call returns 0, and for a short buffer it returns the size needed, so a
    // length of MAX_PATH or more means path was not filled.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    size_t nameLength = lstrlenW(name);
    // Leaves room for a separator and the terminator: a 19-character directory and the 11
    // characters of gdiplus.dll give 19 + 1 + 11 = 31, well below 260.
    if (length + 1 + nameLength >= MAX_PATH)
        return nullptr;
    if (path[length - 1] != L'\\')
        path[length++] = L'\\';
    lstrcpyW(path + length, name);
    return LoadLibraryW(path);
}

template <typename F>
bool Resolve(HMODULE module, const char* name, F& function)
{
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

// The library's own start-up and shutdown, called through the counting pair below; GUI thread only.
GdiPlus::Status(WINAPI* g_libraryStartup)(ULONG_PTR*, const GdiPlus::StartupInput*, void*) = nullptr;
void(WINAPI* g_libraryShutdown)(ULONG_PTR) = nullptr;
int g_startedCount = 0;

GdiPlus::Status WINAPI CountedStartup(ULONG_PTR* token, const GdiPlus::StartupInput* input, void* output)
{
    const GdiPlus::Status status = g_libraryStartup(token, input, output);
    // A failed start-up gives no token to shut down later, so it must not raise the count.
    if (status == GdiPlus::Ok)
        ++g_startedCount;
    return status;
}

void WINAPI CountedShutdown(ULONG_PTR token)
{
    g_libraryShutdown(token);
    if (g_startedCount > 0)
        --g_startedCount;
}

}  // namespace

const CGdiPlusApi& CGdiPlusApi::Get()
{
    // Built on the first call. The class frees the module nowhere, so the resolved pointers stay
    // usable until the process ends.
    static CGdiPlusApi api;
    return api;
}

CGdiPlusApi::CGdiPlusApi()
{
    m_hModule = LoadSystemLibrary(L"gdiplus.dll");
    if (m_hModule == nullptr)
        return;
    // The &= does not short-circuit, so the remaining names are looked up even after one is
    // missing. Pointers can therefore be set while IsAvailable is false.
    bool ok = true;
    ok &= Resolve(m_hModule, "GdiplusStartup", Startup);
    ok &= Resolve(m_hModule, "GdiplusShutdown", Shutdown);
    ok &= Resolve(m_hModule, "GdipCreateBitmapFromFile", CreateBitmapFromFile);
    ok &= Resolve(m_hModule, "GdipGetImageWidth", GetImageWidth);
    ok &= Resolve(m_hModule, "GdipGetImageHeight", GetImageHeight);
    ok &= Resolve(m_hModule, "GdipDisposeImage", DisposeImage);
    ok &= Resolve(m_hModule, "GdipCreateFromHDC", CreateFromHDC);
    ok &= Resolve(m_hModule, "GdipDeleteGraphics", DeleteGraphics);
    ok &= Resolve(m_hModule, "GdipSetInterpolationMode", SetInterpolationMode);
    ok &= Resolve(m_hModule, "GdipSetPixelOffsetMode", SetPixelOffsetMode);
    ok &= Resolve(m_hModule, "GdipCreateImageAttributes", CreateImageAttributes);
    ok &= Resolve(m_hModule, "GdipSetImageAttributesWrapMode", SetImageAttributesWrapMode);
    ok &= Resolve(m_hModule, "GdipDisposeImageAttributes", DisposeImageAttributes);
    ok &= Resolve(m_hModule, "GdipDrawImageRectRect", DrawImageRectRect);
    m_bAvailable = ok;
    if (!ok)
        return;
    // Every start-up and shutdown, also the label effects' own, goes through the count.
    g_libraryStartup = Startup;
    // Both real entry points must be saved before the table is redirected, because the wrappers
    // call through these two globals.
    g_libraryShutdown = Shutdown;
    Startup = &CountedStartup;
    Shutdown = &CountedShutdown;

    // A missing name from here on clears only HasAnimation; m_bAvailable is already decided and
    // still pictures keep working.
    bool animation = true;
    animation &= Resolve(m_hModule, "GdipLoadImageFromStream", LoadImageFromStream);
    animation &= Resolve(m_hModule, "GdipImageGetFrameDimensionsCount", ImageGetFrameDimensionsCount);
    animation &= Resolve(m_hModule, "GdipImageGetFrameDimensionsList", ImageGetFrameDimensionsList);
    animation &= Resolve(m_hModule, "GdipImageGetFrameCount", ImageGetFrameCount);
    animation &= Resolve(m_hModule, "GdipImageSelectActiveFrame", ImageSelectActiveFrame);
    animation &= Resolve(m_hModule, "GdipGetPropertyItemSize", GetPropertyItemSize);
    animation &= Resolve(m_hModule, "GdipGetPropertyItem", GetPropertyItem);
    animation &= Resolve(m_hModule, "GdipDrawImageRectI", DrawImageRectI);
    animation &= Resolve(m_hModule, "GdipCreateBitmapFromScan0", CreateBitmapFromScan0);
    animation &= Resolve(m_hModule, "GdipGetImageGraphicsContext", GetImageGraphicsContext);
    m_bAnimation = animation;
}

int CGdiPlusApi::GetStartedCount() const
{
    return g_startedCount;
}

FARPROC CGdiPlusApi::GetProc(const char* name) const
{
    // The address comes straight from the library, so a start-up function fetched this way would
    // bypass the counter.
    return m_hModule != nullptr && name != nullptr ? GetProcAddress(m_hModule, name) : nullptr;
}

CGdiPlusSession::CGdiPlusSession()
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!api.IsAvailable())
        return;
    GdiPlus::StartupInput input;
    ULONG_PTR token = 0;
    // The output argument may be null because the background thread is not suppressed. On failure
    // m_token stays 0, which makes the destructor skip the shutdown.
    if (api.Startup(&token, &input, nullptr) == GdiPlus::Ok)
        m_token = token;
}

CGdiPlusSession::~CGdiPlusSession()
{
    if (m_token != 0)
        CGdiPlusApi::Get().Shutdown(m_token);
}

namespace GdiPlus {

void Release(GpGraphics* graphics)
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    // Tests the one pointer it needs instead of IsAvailable, as a partly resolved table can still
    // hold it.
    if (api.DeleteGraphics != nullptr)
        api.DeleteGraphics(graphics);
}

void Release(GpImage* image)
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (api.DisposeImage != nullptr)
        api.DisposeImage(image);
}

void Release(GpImageAttributes* attributes)
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (api.DisposeImageAttributes != nullptr)
        api.DisposeImageAttributes(attributes);
}

}  // namespace GdiPlus

IStream* CreateMemoryStream(const BYTE* bytes, DWORD size)
{
    if (bytes == nullptr || size == 0)
        return nullptr;
    // CreateStreamOnHGlobal needs a movable block, hence the lock around the copy. Until the
    // stream exists the block belongs to this function, so each failure path frees it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return nullptr;
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        return nullptr;
    }
    memcpy(target, bytes, size);
    ::GlobalUnlock(memory);
    IStream* stream = nullptr;
    // The stream frees the block when it is released.
    if (::CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK || stream == nullptr) {
        ::GlobalFree(memory);
        return nullptr;
    }
    return stream;
}

bool CGdiPlusImage::LoadFromFile(LPCWSTR path)
{
    Reset();
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!api.IsAvailable() || path == nullptr)
        return false;
    CGpImageHandle image;
    if (api.CreateBitmapFromFile(path, image.Receive()) != GdiPlus::Ok || !image.IsValid())
        return false;
    return Adopt(image);
}

bool CGdiPlusImage::LoadFromBytes(const BYTE* bytes, DWORD size)
{
    Reset();
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    if (!api.IsAvailable() || api.LoadImageFromStream == nullptr)
        return false;
    CStreamHandle stream(CreateMemoryStream(bytes, size));
    if (!stream.IsValid())
        return false;
    // Declared after the stream so that an early return destroys it first: the image must go while
    // the bytes it reads from still exist.
    CGpImageHandle image;
    if (api.LoadImageFromStream(stream, image.Receive()) != GdiPlus::Ok || !image.IsValid())
        return false;
    if (!Adopt(image))
        return false;
    m_stream = std::move(stream);
    return true;
}

// On failure the image stays in the caller's handle, which disposes of it. The members change only
// after both sizes are read and found non-zero.
bool CGdiPlusImage::Adopt(CGpImageHandle& image)
{
    const CGdiPlusApi& api = CGdiPlusApi::Get();
    UINT width = 0;
    UINT height = 0;
    if (api.GetImageWidth(image, &width) != GdiPlus::Ok || api.GetImageHeight(image, &height) != GdiPlus::Ok ||
        width == 0 || height == 0) {
        // A picture without pixels would divide by zero when fitted.
        return false;
    }
    m_image = std::move(image);
    m_width = width;
    m_height = height;
    return true;
}

void CGdiPlusImage::Reset()
{
    // The image goes before the stream it may still read from. The destructor relies on this call,
    // since plain member destruction runs in reverse order of declaration and would release
    // m_stream first.
    m_image.Reset();
    m_stream.Reset();
    m_width = 0;
    m_height = 0;
}

}  // namespace SkinUI

#pragma once
// The GDI+ flat API, loaded at run time from the system directory: the DLL imports nothing of
// GDI+ statically and never loads it by a bare name.
#include <windows.h>

#include "ui/core/Win32Handles.h"

namespace SkinUI {

namespace GdiPlus {

// GDI+ status; 0 is Ok.
typedef int Status;
const Status Ok = 0;
// Opaque GDI+ objects.
struct GpImage;
struct GpGraphics;
struct GpImageAttributes;
// Start-up parameters, as GdiplusStartup reads them.
struct StartupInput {
    UINT32 version = 1;
    void* debugEventCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};
// Enumerations used by the functions below.
const int InterpolationModeHighQualityBicubic = 7;
const int PixelOffsetModeHighQuality = 2;
const int WrapModeTileFlipXY = 3;
const int UnitPixel = 2;
// 32 bits per pixel, premultiplied alpha (the drawing engine's own layout).
const int PixelFormat32bppPARGB = 0xE200B;
// One property of an image as GdipGetPropertyItem fills it in: `value` points into the same buffer.
struct PropertyItem {
    ULONG id;
    ULONG length;  // bytes at value
    WORD type;
    void* value;
};
// The property holding one 32-bit delay per frame, in hundredths of a second.
const ULONG PropertyTagFrameDelay = 0x5100;

}  // namespace GdiPlus

class CGdiPlusApi {
public:
    // The process's one instance; the first call loads gdiplus.dll from the system directory.
    static const CGdiPlusApi& Get();
    // Whether the library and every function below were found.
    bool IsAvailable() const { return m_bAvailable; }
    // Any other flat function of the loaded library, or null.
    FARPROC GetProc(const char* name) const;

    // GdiplusStartup.
    GdiPlus::Status(WINAPI* Startup)(ULONG_PTR* token, const GdiPlus::StartupInput* input, void* output) = nullptr;
    // GdiplusShutdown.
    void(WINAPI* Shutdown)(ULONG_PTR token) = nullptr;
    // GdipCreateBitmapFromFile (no embedded colour management).
    GdiPlus::Status(WINAPI* CreateBitmapFromFile)(const WCHAR* path, GdiPlus::GpImage** image) = nullptr;
    // GdipGetImageWidth.
    GdiPlus::Status(WINAPI* GetImageWidth)(GdiPlus::GpImage* image, UINT* width) = nullptr;
    // GdipGetImageHeight.
    GdiPlus::Status(WINAPI* GetImageHeight)(GdiPlus::GpImage* image, UINT* height) = nullptr;
    // GdipDisposeImage.
    GdiPlus::Status(WINAPI* DisposeImage)(GdiPlus::GpImage* image) = nullptr;
    // GdipCreateFromHDC.
    GdiPlus::Status(WINAPI* CreateFromHDC)(HDC dc, GdiPlus::GpGraphics** graphics) = nullptr;
    // GdipDeleteGraphics.
    GdiPlus::Status(WINAPI* DeleteGraphics)(GdiPlus::GpGraphics* graphics) = nullptr;
    // GdipSetInterpolationMode.
    GdiPlus::Status(WINAPI* SetInterpolationMode)(GdiPlus::GpGraphics* graphics, int mode) = nullptr;
    // GdipSetPixelOffsetMode.
    GdiPlus::Status(WINAPI* SetPixelOffsetMode)(GdiPlus::GpGraphics* graphics, int mode) = nullptr;
    // GdipCreateImageAttributes.
    GdiPlus::Status(WINAPI* CreateImageAttributes)(GdiPlus::GpImageAttributes** attributes) = nullptr;
    // GdipSetImageAttributesWrapMode.
    GdiPlus::Status(WINAPI* SetImageAttributesWrapMode)(GdiPlus::GpImageAttributes* attributes, int wrap,
                                                        DWORD argb, BOOL clamp) = nullptr;
    // GdipDisposeImageAttributes.
    GdiPlus::Status(WINAPI* DisposeImageAttributes)(GdiPlus::GpImageAttributes* attributes) = nullptr;
    // Whether the functions of animated images below were found too (the others do not need them).
    bool HasAnimation() const { return m_bAnimation; }
    // Start-ups made through Startup that Shutdown has not ended yet (GDI+ runs while above 0).
    int GetStartedCount() const;

    // GdipLoadImageFromStream.
    GdiPlus::Status(WINAPI* LoadImageFromStream)(IStream* stream, GdiPlus::GpImage** image) = nullptr;
    // GdipImageGetFrameDimensionsCount.
    GdiPlus::Status(WINAPI* ImageGetFrameDimensionsCount)(GdiPlus::GpImage* image, UINT* count) = nullptr;
    // GdipImageGetFrameDimensionsList.
    GdiPlus::Status(WINAPI* ImageGetFrameDimensionsList)(GdiPlus::GpImage* image, GUID* dimensions,
                                                         UINT count) = nullptr;
    // GdipImageGetFrameCount.
    GdiPlus::Status(WINAPI* ImageGetFrameCount)(GdiPlus::GpImage* image, const GUID* dimension, UINT* count) = nullptr;
    // GdipImageSelectActiveFrame.
    GdiPlus::Status(WINAPI* ImageSelectActiveFrame)(GdiPlus::GpImage* image, const GUID* dimension,
                                                    UINT frame) = nullptr;
    // GdipGetPropertyItemSize.
    GdiPlus::Status(WINAPI* GetPropertyItemSize)(GdiPlus::GpImage* image, ULONG id, UINT* size) = nullptr;
    // GdipGetPropertyItem.
    GdiPlus::Status(WINAPI* GetPropertyItem)(GdiPlus::GpImage* image, ULONG id, UINT size,
                                             GdiPlus::PropertyItem* item) = nullptr;
    // GdipDrawImageRectI.
    GdiPlus::Status(WINAPI* DrawImageRectI)(GdiPlus::GpGraphics* graphics, GdiPlus::GpImage* image, INT x, INT y,
                                            INT width, INT height) = nullptr;
    // GdipCreateBitmapFromScan0.
    GdiPlus::Status(WINAPI* CreateBitmapFromScan0)(INT width, INT height, INT stride, INT format, BYTE* scan0,
                                                   GdiPlus::GpImage** bitmap) = nullptr;
    // GdipGetImageGraphicsContext.
    GdiPlus::Status(WINAPI* GetImageGraphicsContext)(GdiPlus::GpImage* image, GdiPlus::GpGraphics** graphics) = nullptr;

    // GdipDrawImageRectRect (single-precision rectangles).
    GdiPlus::Status(WINAPI* DrawImageRectRect)(GdiPlus::GpGraphics* graphics, GdiPlus::GpImage* image, float dstX,
                                               float dstY, float dstWidth, float dstHeight, float srcX, float srcY,
                                               float srcWidth, float srcHeight, int srcUnit,
                                               const GdiPlus::GpImageAttributes* attributes, void* abortCallback,
                                               void* callbackData) = nullptr;

private:
    CGdiPlusApi();
    CGdiPlusApi(const CGdiPlusApi&) = delete;
    CGdiPlusApi& operator=(const CGdiPlusApi&) = delete;

    HMODULE m_hModule = nullptr;
    bool m_bAvailable = false;
    bool m_bAnimation = false;
};

// CHandle traits for a GDI+ object of type T, released by `Release`. GDI+ must still be started
// when the guard ends.
template <class T, void (*Release)(T*)>
struct GdiPlusObjectTraits {
    typedef T* Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type object) { Release(object); }
};

namespace GdiPlus {
// GdipDeleteGraphics through the loaded library.
void Release(GpGraphics* graphics);
// GdipDisposeImage through the loaded library.
void Release(GpImage* image);
// GdipDisposeImageAttributes through the loaded library.
void Release(GpImageAttributes* attributes);
}  // namespace GdiPlus

// An owned GDI+ graphics.
typedef CHandle<GdiPlusObjectTraits<GdiPlus::GpGraphics, &GdiPlus::Release>> CGpGraphicsHandle;
// An owned GDI+ image.
typedef CHandle<GdiPlusObjectTraits<GdiPlus::GpImage, &GdiPlus::Release>> CGpImageHandle;
// Owned GDI+ image attributes.
typedef CHandle<GdiPlusObjectTraits<GdiPlus::GpImageAttributes, &GdiPlus::Release>> CGpImageAttributesHandle;

// GDI+ started for the life of the object (version 1, no debug callback, default threads and codecs).
class CGdiPlusSession {
public:
    CGdiPlusSession();
    ~CGdiPlusSession();
    CGdiPlusSession(const CGdiPlusSession&) = delete;
    CGdiPlusSession& operator=(const CGdiPlusSession&) = delete;
    // Whether the start-up succeeded.
    bool IsStarted() const { return m_token != 0; }
    // The start-up token, 0 when not started.
    ULONG_PTR GetToken() const { return m_token; }

private:
    ULONG_PTR m_token = 0;
};

// CHandle traits for a COM stream, released with Release.
struct StreamTraits {
    typedef IStream* Type;
    static Type Invalid() { return nullptr; }
    static void Close(Type stream) { stream->Release(); }
};
// An owned COM stream.
typedef CHandle<StreamTraits> CStreamHandle;

// A COM stream over a copy of size bytes (it frees the copy when released); null on failure.
IStream* CreateMemoryStream(const BYTE* bytes, DWORD size);

// A GDI+ image owned for the life of the object.
class CGdiPlusImage {
public:
    CGdiPlusImage() = default;
    ~CGdiPlusImage() { Reset(); }
    CGdiPlusImage(const CGdiPlusImage&) = delete;
    CGdiPlusImage& operator=(const CGdiPlusImage&) = delete;
    // Loads a bitmap from a file (no embedded colour management); a picture that fails to load or
    // has no pixels is dropped, and the answer is false.
    bool LoadFromFile(LPCWSTR path);
    // Loads a picture from a copy of size bytes (kept while the image lives), as LoadFromFile.
    bool LoadFromBytes(const BYTE* bytes, DWORD size);
    // Frees the image.
    void Reset();
    // The image, or null.
    GdiPlus::GpImage* Get() const { return m_image.Get(); }
    // Size in pixels, 0 without an image.
    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }

private:
    // Takes image as the picture when it has pixels.
    bool Adopt(CGpImageHandle& image);

    CGpImageHandle m_image;
    CStreamHandle m_stream;  // the bytes of a picture loaded from memory; GDI+ reads them while it lives
    UINT m_width = 0;
    UINT m_height = 0;
};

}  // namespace SkinUI

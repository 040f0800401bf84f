// The one stb_image implementation: the image decoder (ui/draw/ImageDecode.cpp) and the skin
// archive's inflate (ui/core/SkinArchive.cpp) both use it, so it lives below both.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO    // bytes always come from memory
#define STBI_NO_HDR      // skins use 8-bit formats only
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>

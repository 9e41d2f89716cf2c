/*
 * Decodes the BMP held in memory into a picture, has the marker scan find the glyph boxes in it,
 * and hands back an A8R8G8B8 copy together with those boxes. The caller owns the returned image.
 */
#include "gui/BuiltInFont.h"

#include "gui/MarkerGlyphs.h"
#include "io/IReadFile.h"
#include "video/CImage.h"
#include "video/CImageLoaderBMP.h"

namespace vuz {
namespace gui {

video::IImage* createBuiltInFontImage(core::array<core::rect<s32>>& glyphs)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(BuiltInFontData),
                                                   static_cast<s32>(BuiltInFontDataSize), BuiltInFontName, false);
    video::IImageLoader* loader = video::createImageLoaderBMP();
    video::IImage* picture = loader->loadImage(file);
    loader->drop();
    file->drop();
    if (!picture)
        return nullptr;
    SMarkerGlyphs marked;
    const bool read = scanMarkerGlyphs(picture, marked) && !marked.Broken && marked.Closed > 0;
    // Cleared pixels become transparent, the ink keeps its colour.
    video::IImage* image = read ? new video::CImage(video::ECF_A8R8G8B8, picture) : nullptr;
    picture->drop();
    // A failed scan leaves this list empty, whereas a picture that does not decode returns earlier
    // and leaves it untouched.
    glyphs.clear();
    for (s32 n = 0; image && n < marked.Closed; ++n)
        glyphs.push_back(marked.Boxes[static_cast<u32>(n)]);
    return image;
}

} // namespace gui
} // namespace vuz

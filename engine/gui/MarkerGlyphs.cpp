/*
 * Finds the glyph boxes of a font picture in one pass over its locked pixels. The public function
 * picks a pixel width and an opaque alpha mask from the colour format, and the template then
 * samples the three marker colours, walks the rows and fills the caller's struct.
 */
#include "gui/MarkerGlyphs.h"

#include "core/os.h"
#include "video/IImage.h"

#include <cstring>

namespace vuz {
namespace gui {

namespace {

template <class Pixel>
bool scan(video::IImage* image, SMarkerGlyphs& glyphs, Pixel fullAlpha)
{
    // From here on each return must unlock the image first.
    u8* data = static_cast<u8*>(image->lock());
    if (!data) {
        os::Printer::log("Could not lock texture while preparing texture for a font.", ELL_ERROR);
        return false;
    }
    const s32 width = image->getDimension().Width;
    const s32 height = image->getDimension().Height;
    const u32 pitch = image->getPitch();
    // The three colour samples lie in the top row; rows are pitch bytes apart.
    if (width < 3 || height < 1 || static_cast<size_t>(pitch) < static_cast<size_t>(width) * sizeof(Pixel)) {
        image->unlock();
        return false;
    }
    auto at = [&](s32 x, s32 y) {
        return data + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * sizeof(Pixel);
    };
    // Pixels go through memcpy because nothing here ensures that data plus a row offset is aligned
    // for Pixel.
    auto load = [](const u8* p) {
        Pixel v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    auto store = [](u8* p, Pixel v) { std::memcpy(p, &v, sizeof v); };

    const Pixel upperLeft = static_cast<Pixel>(load(at(0, 0)) | fullAlpha);
    store(at(0, 0), upperLeft);
    const Pixel lowerRight = load(at(1, 0));
    const Pixel background = load(at(2, 0));
    // The lower-right sample turns into background before the walk. Left in place, it would close
    // the box that the upper-left sample opens at (0, 0).
    store(at(1, 0), background);

    for (s32 y = 0; y < height; ++y) {
        for (s32 x = 0; x < width; ++x) {
            u8* p = at(x, y);
            const Pixel colour = load(p);
            if (colour == upperLeft) {
                store(p, 0);
                glyphs.Boxes.push_back(core::rect<s32>(x, y, x, y));
            } else if (colour == lowerRight) {
                // Closed is also the index of the oldest open box, so reaching the box count means
                // none is open. The result is still true, since the picture was readable; Broken
                // carries the verdict.
                if (glyphs.Closed >= static_cast<s32>(glyphs.Boxes.size())) {
                    glyphs.Broken = true;
                    image->unlock();
                    return true;
                }
                store(p, 0);
                glyphs.Boxes[static_cast<u32>(glyphs.Closed++)].LowerRightCorner = core::position2d<s32>(x, y);
            } else if (colour == background) {
                store(p, 0);
            }
        }
    }
    image->unlock();
    return true;
}

} // namespace

bool scanMarkerGlyphs(video::IImage* image, SMarkerGlyphs& glyphs)
{
    if (!image)
        return false;
    switch (image->getColorFormat()) {
    case video::ECF_A1R5G5B5:
        return scan<u16>(image, glyphs, 0x8000);
    case video::ECF_A8R8G8B8:
        return scan<u32>(image, glyphs, 0xFF000000u);
    default:
        return false;
    }
}

} // namespace gui
} // namespace vuz

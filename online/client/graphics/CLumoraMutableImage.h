#pragma once

// An RGB memory image over given or new pixels: the target surface of the
// renderer's software path, which this client never draws into.

#include "client/graphics/CLumoraImage.h"

namespace lumora {

class CLumoraMutableImage : public CLumoraImage
{
public:
    static constexpr int FORMAT = 2;

    // Over the caller's pixels, which stay the caller's.
    CLumoraMutableImage(int width, int height, int pitch, int bitsPerPixel, void* pixels);
    // Over new zero-filled pixels of its own.
    CLumoraMutableImage(int width, int height, int bitsPerPixel);
    ~CLumoraMutableImage() override;

private:
    bool m_ownsPixels;
};

} // namespace lumora

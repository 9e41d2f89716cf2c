#pragma once

// A GL ES texture: a `.gtx` file from a stream, or a PNG picture laid into
// the bottom-left corner of a square power-of-two texture. Owns its texture.

#include "client/graphics/CLumoraImage.h"

#include <cstdint>

namespace lumora {

class CLumoraStream;

class CGLImage : public CLumoraImage
{
public:
    // A null image: no texture.
    CGLImage();
    // Loads a `.gtx` texture from the stream's position and closes the
    // stream. A file that cannot be read leaves a null image.
    CGLImage(CLumoraStream& stream, bool flip);
    // A texture from PNG bytes. Never null; the texture name is 0 when the
    // bytes do not decode or the picture is over 1024 pixels wide or tall.
    CGLImage(char* data, int size);
    // A texture of side x side RGBA pixels, rows bottom first as a sprite's
    // texture holds them, sampled texel for texel. The texture name is 0
    // when GL refuses it.
    CGLImage(const std::uint8_t* rgba, int side);
    ~CGLImage() override;

    bool IsNull() const { return m_null; }
    unsigned GLName() const { return m_glName; }

    // A new image from the stream, not flipped.
    static CGLImage* CreateImage(CLumoraStream& stream);
    // A new image from the named resource.
    static CGLImage* CreateImage(const char* name);

private:
    unsigned m_glName;
    bool m_null;
};

} // namespace lumora

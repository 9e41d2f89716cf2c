#pragma once

// Reading back what the GL drew (origin bottom-left).

#include <GLES/gl.h>

namespace test {

struct Pixel
{
    GLubyte r, g, b, a;
};

inline Pixel readPixel(int x, int y)
{
    Pixel p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

inline bool isRed(const Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 0; }
inline bool isGreen(const Pixel& p) { return p.r == 0 && p.g == 255 && p.b == 0; }
inline bool isBlack(const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

} // namespace test

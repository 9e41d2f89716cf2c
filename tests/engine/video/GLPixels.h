#pragma once

// Reading back what the GL drew (origin bottom-left).

#include <GLES/gl.h>

#include <cstddef>
#include <vector>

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

// How many pixels of a 320 x 480 screen's centred area fail a test: the area a
// square from -reach to reach in clip space covers, two pixels in from each
// edge so its rim's antialiasing does not count.
template <typename Test>
int pixelsFailingInside(float reach, Test passes)
{
    const int left = static_cast<int>((1.0f - reach) * 160.0f) + 2;
    const int bottom = static_cast<int>((1.0f - reach) * 240.0f) + 2;
    const int width = 320 - 2 * left;
    const int height = 480 - 2 * bottom;
    std::vector<Pixel> inside(static_cast<std::size_t>(width * height));
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, inside.data());
    int failing = 0;
    for (const Pixel& p : inside)
        failing += passes(p) ? 0 : 1;
    return failing;
}

inline bool isRed(const Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 0; }
inline bool isGreen(const Pixel& p) { return p.r == 0 && p.g == 255 && p.b == 0; }
inline bool isBlack(const Pixel& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

} // namespace test

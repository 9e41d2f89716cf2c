#pragma once

// Checks of the game's pictures by the landscape screen's pixels: colours
// counted over a block, and the decoded picture let go when done with.

#include "ScriptedRunSupport.h"

#include <algorithm>
#include <memory>

namespace test {

struct PicturePixel
{
    int r, g, b;
};

// Menu letters lit in any colour, and the buttons' yellow labels.
inline bool isBright(PicturePixel p) { return std::max({p.r, p.g, p.b}) > 200; }
inline bool isLabelYellow(PicturePixel p) { return p.r > 200 && p.g > 200 && p.b < 90; }

inline PicturePixel at(vuz::video::IImage* picture, int x, int y)
{
    const vuz::video::SColor c = logicalPixel(picture, x, y);
    return {static_cast<int>(c.getRed()), static_cast<int>(c.getGreen()), static_cast<int>(c.getBlue())};
}

// The pixels passing the test over a block (logical left, top and size).
template <class Test> int countIn(vuz::video::IImage* picture, int left, int top, int width, int height, Test test)
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += test(at(picture, x, y)) ? 1 : 0;
    return count;
}

// The summed brightness of a block (logical left, top and size).
inline long brightnessIn(vuz::video::IImage* picture, int left, int top, int width, int height)
{
    long sum = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const PicturePixel p = at(picture, x, y);
            sum += p.r + p.g + p.b;
        }
    return sum;
}

using Picture = std::unique_ptr<vuz::video::IImage, void (*)(vuz::video::IImage*)>;

// A picture the game took in the tests' output folder; null when unreadable.
inline Picture load(const char* name)
{
    return Picture(loadOutputPicture(name), [](vuz::video::IImage* p) {
        if (p)
            p->drop();
    });
}

} // namespace test

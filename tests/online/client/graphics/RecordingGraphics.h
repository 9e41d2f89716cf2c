/*
 * Takes the place of the client's renderer and keeps the regions and lines that arrive at its two
 * NoClip_NoTranslat overrides, in call order. Fills, arcs, circles and single pixels leave no
 * trace. Nothing here empties the two vectors, so an object used twice adds to its earlier
 * records.
 */
#pragma once

// A renderer without GL that records what reaches the unclipped drawing
// calls, so that clipping, anchors and lines can be checked as numbers.

#include "client/graphics/CLumoraGraphics.h"

#include <vector>

namespace test {

struct DrawnRegion
{
    // Only the pointer is kept, so the image must outlive any use of the record through it.
    lumora::CLumoraImage* image;
    int sx, sy, w, h, transform, dx, dy;
};

struct DrawnLine
{
    int x1, y1, x2, y2;
};

class RecordingGraphics : public lumora::CLumoraGraphics
{
public:
    RecordingGraphics() { ResetClip(); }

    unsigned ToNativeColor(unsigned colour) override { return colour; }
    unsigned ToRGB24Color(unsigned colour) override { return colour; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(lumora::CLumoraImage* image, int sx, int sy, int w, int h, int transform,
                                      int dx, int dy, int) override
    {
        // The last argument is dropped, so a test cannot check it here.
        regions.push_back(DrawnRegion{image, sx, sy, w, h, transform, dx, dy});
    }
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override
    {
        lines.push_back(DrawnLine{x1, y1, x2, y2});
    }
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillTriangle(int, int, int, int, int, int) override {}

    std::vector<DrawnRegion> regions;
    std::vector<DrawnLine> lines;
};

} // namespace test

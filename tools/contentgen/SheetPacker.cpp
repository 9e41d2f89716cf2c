/*
 * Tries each power-of-two width up to maxSide, lays the pictures out in rows and keeps the layout
 * of least area. Indices are sorted, not the sizes, so shelve can store each place under the
 * picture's original index. The working places are overwritten for each width and copied out only
 * when a layout wins.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace contentgen {

namespace {

const int kSmallestSide = 16;

// Doubles from 16, so 0 and 16 give 16 and 17 gives 32.
int nextPowerOfTwo(int value)
{
    int side = kSmallestSide;
    while (side < value)
        side *= 2;
    return side;
}

// Shelves across a sheet `width` wide; the height used, or -1 when a picture
// is wider than the sheet.
int shelve(const std::vector<std::pair<int, int>>& sizes, const std::vector<std::size_t>& order, int gutter, int width,
           std::vector<PixelRect>& places)
{
    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t i : order) {
        const int w = sizes[i].first + 2 * gutter, h = sizes[i].second + 2 * gutter;
        if (w > width)
            return -1;
        // At width 32 with a gutter of 1, two 14 x 14 pictures fill a row exactly, and a third
        // goes to x 1, y 17.
        if (x + w > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        places[i] = {x + gutter, y + gutter, sizes[i].first, sizes[i].second};
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    return y + shelfHeight;
}

} // namespace

bool packSheet(const std::vector<std::pair<int, int>>& sizes, int gutter, int maxSide, SheetLayout& out)
{
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // With the tallest first, the first picture of a row sets its height. The stable sort keeps
    // pictures of equal size in the order given.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].second != sizes[b].second ? sizes[a].second > sizes[b].second : sizes[a].first > sizes[b].first;
    });
    out = SheetLayout();
    long bestArea = 0;
    std::vector<PixelRect> places(sizes.size());
    for (int width = kSmallestSide; width <= maxSide; width *= 2) {
        const int used = shelve(sizes, order, gutter, width, places);
        if (used < 0)
            continue;
        const int height = nextPowerOfTwo(used);
        const long area = long(width) * height;
        // Of equal areas the squarer sheet.
        const bool better = bestArea == 0 || area < bestArea
            || (area == bestArea && std::max(width, height) < std::max(out.Width, out.Height));
        if (height > maxSide || !better)
            continue;
        bestArea = area;
        out.Width = width;
        out.Height = height;
        out.Places = places;
    }
    // bestArea stays 0 until a layout fits. An empty list uses no height and still gets a 16 x 16
    // sheet if maxSide allows it.
    return bestArea != 0;
}

} // namespace contentgen

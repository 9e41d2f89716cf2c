/*
 * Moves drawing calls by the origin, cuts them to the clip rectangle and hands what is left to the
 * virtual NoClip_NoTranslat methods of a derived renderer. The clip edges are kept in target
 * coordinates with the origin already added, so coordinates must get the origin before they are
 * compared with them. Regions are trimmed by ClipRegion, which also shifts the source, and lines
 * by ClipLine, which works relative to the clip's corner.
 */
#include "client/graphics/CLumoraGraphics.h"

#include "client/graphics/CLumoraImage.h"
#include "client/graphics/CLumoraMutableImage.h"

#include <algorithm>
#include <cstdint>

namespace lumora {

namespace {

// Indexed by transform, giving FLAG_ bits: transform 5 gives 4, a plain quarter turn, and
// transform 4 gives 6, a turn with FLAG_MIRROR_Y.
const int TRANSFORM_FLAGS[8] = {0, 2, 1, 3, 6, 4, 7, 5};
// The logical screen, the clip of a renderer without a target image.
const int SCREEN_WIDTH = 480;
const int SCREEN_HEIGHT = 320;

std::int16_t toClip(int value)
{
    // Saturates because a bare cast would wrap: 40000 would become -25536 and turn the clip inside
    // out.
    return static_cast<std::int16_t>(std::min(32767, std::max(-32768, value)));
}

} // namespace

CLumoraGraphics::CLumoraGraphics()
    : m_clipLeft(0), m_clipTop(0), m_clipRight(0), m_clipBottom(0), m_savedLeft(0), m_savedTop(0),
      m_savedRight(0), m_savedBottom(0), m_originX(0), m_originY(0), m_scaleX(1.0f), m_scaleY(1.0f),
      m_scaleTranslateX(0.0f), m_scaleTranslateY(0.0f), m_colour(0xFF000000u), m_target(nullptr),
      m_textureBlend(false), m_shadow(false)
{
}

void CLumoraGraphics::StoreClip(int left, int top, int right, int bottom)
{
    m_clipLeft = toClip(left);
    m_clipTop = toClip(top);
    m_clipRight = toClip(right);
    m_clipBottom = toClip(bottom);
}

void CLumoraGraphics::SetClip(int x, int y, int w, int h)
{
    int left = x + m_originX, top = y + m_originY, right = x + w + m_originX, bottom = y + h + m_originY;
    if (m_target) {
        // Both edges are limited to the target, so a rectangle wholly outside collapses to an
        // empty one: x = 500, w = 50 on a target 480 wide gives left = right = 480.
        left = std::min(std::max(left, 0), static_cast<int>(m_target->GetWidth()));
        right = std::min(std::max(right, 0), static_cast<int>(m_target->GetWidth()));
        top = std::min(std::max(top, 0), static_cast<int>(m_target->GetHeight()));
        bottom = std::min(std::max(bottom, 0), static_cast<int>(m_target->GetHeight()));
    }
    StoreClip(left, top, right, bottom);
}

void CLumoraGraphics::ResetClip()
{
    if (m_target)
        StoreClip(0, 0, m_target->GetWidth(), m_target->GetHeight());
    else
        StoreClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void CLumoraGraphics::SaveClip()
{
    // There is one saved slot, so a second save overwrites the first; saves do not nest.
    m_savedLeft = m_clipLeft;
    m_savedTop = m_clipTop;
    m_savedRight = m_clipRight;
    m_savedBottom = m_clipBottom;
}

void CLumoraGraphics::LoadClip()
{
    SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

int CLumoraGraphics::TransformToFlag(int transform)
{
    return TRANSFORM_FLAGS[transform & 7];
}

void CLumoraGraphics::SetImage(CLumoraMutableImage* image)
{
    m_target = image;
    // Must follow the assignment of m_target, whose size it reads. A null image gives the 480 x
    // 320 screen.
    ResetClip();
    m_originX = 0;
    m_originY = 0;
}

bool CLumoraGraphics::ClipRegion(int& sx, int& sy, int& w, int& h, int transform, int& dx, int& dy) const
{
    // The references below let one set of edge tests serve turned and unturned regions. The
    // arguments are changed in place, even when the result is false.
    const int f = TransformToFlag(transform);
    const bool mirrorX = (f & FLAG_MIRROR_X) != 0, mirrorY = (f & FLAG_MIRROR_Y) != 0;
    // Across and down on the screen: w and h, or h and w when turned.
    int& across = (f & FLAG_TURN) ? h : w;
    int& down = (f & FLAG_TURN) ? w : h;
    int& sourceAcross = (f & FLAG_TURN) ? sy : sx;
    int& sourceDown = (f & FLAG_TURN) ? sx : sy;
    // A turned region runs its source rows across the screen mirrored by
    // the opposite flag.
    const bool flipAcross = (f & FLAG_TURN) ? !mirrorY : mirrorX;
    const bool flipDown = (f & FLAG_TURN) ? mirrorX : mirrorY;

    // With the clip's left at 10, dx = 4 and a width of 20, d is 6: 14 columns remain, drawn from
    // 10. Unmirrored, the source starts 6 further in; mirrored, it stays, since the columns lost
    // lie at its far end.
    int d = m_clipLeft - dx;
    if (d > 0) {
        across -= d;
        dx = m_clipLeft;
        if (!flipAcross)
            sourceAcross += d;
    }
    // Uses the dx and extent already cut on the left. Here it is the mirrored region whose source
    // start moves, as its first columns are drawn rightmost.
    d = dx + across - m_clipRight;
    if (d > 0) {
        across -= d;
        if (flipAcross)
            sourceAcross += d;
    }
    d = m_clipTop - dy;
    if (d > 0) {
        down -= d;
        dy = m_clipTop;
        if (!flipDown)
            sourceDown += d;
    }
    d = dy + down - m_clipBottom;
    if (d > 0) {
        down -= d;
        if (flipDown)
            sourceDown += d;
    }
    // A region wholly outside ends with a zero or negative extent: dx = -30 and width 20 against a
    // left edge of 0 leave -10.
    return w > 0 && h > 0;
}

void CLumoraGraphics::DrawRegion(CLumoraImage* image, int sx, int sy, int w, int h, int transform, int dx, int dy,
                                 int palette)
{
    dx += m_originX;
    dy += m_originY;
    if (ClipRegion(sx, sy, w, h, transform, dx, dy))
        DrawRegion_NoClip_NoTranslat(image, sx, sy, w, h, transform, dx, dy, palette);
}

void CLumoraGraphics::DrawImage(CLumoraImage* image, int x, int y, int anchor)
{
    if (!image)
        return;
    const int width = image->GetWidth(), height = image->GetHeight();
    // Centring wins when both flags of an axis are set, and with neither the point is the left or
    // top edge. Odd sizes round down: a width of 15 moves x by 7.
    if (anchor & ANCHOR_HCENTER)
        x -= width >> 1;
    else if (anchor & ANCHOR_RIGHT)
        x -= width;
    if (anchor & ANCHOR_VCENTER)
        y -= height >> 1;
    else if (anchor & ANCHOR_BOTTOM)
        y -= height;
    DrawRegion(image, 0, 0, width, height, 0, x, y, 0);
}

void CLumoraGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
    int line[4] = {x1 + m_originX, y1 + m_originY, x2 + m_originX, y2 + m_originY};
    int rect[4] = {m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop};
    if (ClipLine(rect, line))
        DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

int findRegion(int x, int y, int w, int h)
{
    int code = 0;
    if (y < 0)
        code = 1;
    else if (y >= h)
        code = 2;
    // Adds to the vertical code, so corners combine: (-5, 400) against 480 x 320 gives 2 + 8 = 10.
    if (x >= w)
        code += 4;
    else if (x < 0)
        code += 8;
    return code;
}

int ClipLine(int* rect, int* line)
{
    const int w = rect[2], h = rect[3];
    // Widened before subtracting, so that coordinates far apart do not overflow int.
    long long ax = line[0] - static_cast<long long>(rect[0]), ay = line[1] - static_cast<long long>(rect[1]);
    long long bx = line[2] - static_cast<long long>(rect[0]), by = line[3] - static_cast<long long>(rect[1]);
    auto code = [w, h](long long x, long long y) {
        // Limiting to the int range leaves the outcode unchanged, since w and h are ints
        // themselves.
        const int cx = x < INT32_MIN ? INT32_MIN : x > INT32_MAX ? INT32_MAX : static_cast<int>(x);
        const int cy = y < INT32_MIN ? INT32_MIN : y > INT32_MAX ? INT32_MAX : static_cast<int>(y);
        return findRegion(cx, cy, w, h);
    };
    int codeA = code(ax, ay), codeB = code(bx, by);
    // Each step settles one edge of one end; a bound keeps odd rounding from
    // looping.
    for (int step = 0; (codeA | codeB) != 0; ++step) {
        // A shared bit means both ends lie beyond the same edge, so no part of the line can be
        // inside.
        if ((codeA & codeB) != 0 || step >= 8)
            return 0;
        const int c = codeA ? codeA : codeB;
        long long x = 0, y = 0;
        if (c & 1) {
            if (by == ay)
                return 0;
            // Where the line meets y = 0: from (0, -10) to (20, 10), x = 0 - 20 * -10 / 20 = 10.
            // The formula starts from end A but holds for either end, as both lie on the same
            // line.
            x = ax - (bx - ax) * ay / (by - ay);
            y = 0;
        } else if (c & 2) {
            if (by == ay)
                return 0;
            x = ax + (bx - ax) * (h - ay) / (by - ay);
            // The crossing is taken at h but the point is put on the last row inside; at y = h it
            // would still have outcode 2 and the loop would not settle.
            y = h - 1;
        } else if (c & 4) {
            if (bx == ax)
                return 0;
            x = w - 1;
            y = ay + (by - ay) * (w - ax) / (bx - ax);
        } else {
            if (bx == ax)
                return 0;
            x = 0;
            y = ay - (by - ay) * ax / (bx - ax);
        }
        // Codes that are equal and not 0 were rejected above, so this comparison tells the ends
        // apart.
        if (c == codeA) {
            ax = x, ay = y;
            codeA = code(ax, ay);
        } else {
            bx = x, by = y;
            codeB = code(bx, by);
        }
    }
    // Back from clip-relative to target coordinates; the caller's line is written only when
    // something of it is left.
    line[0] = static_cast<int>(ax + rect[0]);
    line[1] = static_cast<int>(ay + rect[1]);
    line[2] = static_cast<int>(bx + rect[0]);
    line[3] = static_cast<int>(by + rect[1]);
    return 1;
}

} // namespace lumora

/*
 * Turns 2D drawing calls into GL quads, lines and triangles, with coordinates in 16.16 fixed
 * point. Textured quads pass through EmitQuad, which with the batch on has AddRegion collect them
 * by texture and colour until RenderRegions draws them; rectangles, lines and triangles go to GL
 * at once. Since the batch breaks painting order, m_depth records it, growing with each batched
 * quad, rectangle and line. A pass runs from BeginDraw2D, which empties the batch and restarts the
 * depth, to EndDraw2D, which draws what is queued. BeginScale, EndScale, BeginDraw3D and EndDraw3D
 * end the running pass first.
 */
#include "client/graphics/CLumoraGraphicsGL.h"

#include "client/graphics/CGLImage.h"
#include "client/graphics/LumoraGL.h"
#include "client/math/GLTvec2D.h"

#include <cmath>

namespace lumora {

namespace {

const std::uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
const int FIXED_SHIFT = 16;
// 0.5 in 16.16.
const std::int32_t HALF_PIXEL = 0x8000;
// The 3D pass: field of view in degrees, aspect, near and far planes.
const float VIEW_FOV = 60.0f;
// 320 / 480, the sides of the portrait window.
const float VIEW_ASPECT = 0.6666667f;
const float VIEW_NEAR = 0.0f;
const float VIEW_FAR = 1000.0f;
// Half the angle in radians per degree of the field of view.
const float HALF_DEGREE_RADIANS = 0.008726646f;
// Texture names the batch can store (signed 16 bits).
const unsigned MAX_BATCHED_TEXTURE = 0x7FFF;

// Shifts as unsigned because shifting a negative int left is not defined in older C++: -1 becomes
// 0xFFFF0000, which is -1.0. Values outside -32768..32767 lose their top bits.
std::int32_t toFixed(int value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << FIXED_SHIFT);
}

// The denominator must not be 0, which the caller checks. 16 of 64 gives 0.25 * 65536 = 16384.
std::int32_t ratioToFixed(int numerator, int denominator)
{
    return static_cast<std::int32_t>(static_cast<float>(numerator) / static_cast<float>(denominator) * 65536.0f);
}

// A clip edge in scaled coordinates; a zero or broken scale gives 0.
int scaledClip(float value)
{
    if (!std::isfinite(value))
        return 0;
    // Limited before the cast, since converting a float that does not fit an int is undefined.
    return static_cast<int>(std::fmax(-32768.0f, std::fmin(32767.0f, value)));
}

} // namespace

// The index list is built once here and shared by all regions. ResetClip is named with its class
// because a virtual call in a constructor would not reach a derived class anyway.
CLumoraGraphicsGL::CLumoraGraphicsGL() : m_regions{}, m_regionCount(0), m_quadIndices{}, m_depth(0), m_batch(false)
{
    ResetRegions();
    CLumoraGraphicsGL::ResetClip();
}

// Replaces the clip instead of narrowing it, and hands StoreClip edges, not sizes: with the origin
// at 10, x 5 and w 20 give the edges 15 and 35.
void CLumoraGraphicsGL::SetClip(int x, int y, int w, int h)
{
    StoreClip(x + m_originX, y + m_originY, x + w + m_originX, y + h + m_originY);
}

void CLumoraGraphicsGL::ResetClip()
{
    StoreClip(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void CLumoraGraphicsGL::DrawRegion(CLumoraImage* image, int sx, int sy, int w, int h, int transform, int dx, int dy,
                                   int palette)
{
    if (ClipRegion(sx, sy, w, h, transform, dx, dy))
        DrawRegion_NoClip_NoTranslat(image, sx, sy, w, h, transform, dx, dy, palette);
}

void CLumoraGraphicsGL::DrawRegion_NoClip_NoTranslat(CLumoraImage* image, int sx, int sy, int w, int h,
                                                     int transform, int dx, int dy, int)
{
    // Only textures draw here; an image without texture would show as a
    // plain box, and one of no size has no coordinates.
    auto* texture = dynamic_cast<CGLImage*>(image);
    const int W = image ? image->GetWidth() : 0, H = image ? image->GetHeight() : 0;
    if (!texture || texture->GLName() == 0 || W == 0 || H == 0)
        return;
    // Texture v runs upwards, so the image's first row lies at v = 1: with H 64, sy 0 and h 16, vt
    // is 65536 and vb is 49152.
    const std::int32_t u0 = ratioToFixed(sx, W), u1 = ratioToFixed(sx + w, W);
    const std::int32_t vt = ratioToFixed(H - sy, H), vb = ratioToFixed(H - sy - h, H);
    // Corner texture coordinates per transform: top-left, bottom-left,
    // bottom-right, top-right.
    const std::int32_t uv[8][8] = {
        {u0, vt, u0, vb, u1, vb, u1, vt}, {u0, vb, u0, vt, u1, vt, u1, vb}, {u1, vt, u1, vb, u0, vb, u0, vt},
        {u1, vb, u1, vt, u0, vt, u0, vb}, {u1, vb, u0, vb, u0, vt, u1, vt}, {u1, vt, u0, vt, u0, vb, u1, vb},
        {u0, vb, u1, vb, u1, vt, u0, vt}, {u0, vt, u1, vt, u1, vb, u0, vb},
    };
    // Keeps the table index within 0..7 for any int.
    const int t = transform & 7;
    GLTvertexUV texCoords[4];
    for (int i = 0; i < 4; ++i)
        texCoords[i] = GLTvertexUV{uv[t][2 * i], uv[t][2 * i + 1]};

    // Transforms 4 to 7 swap the axes, so u changes down the screen and a 32 x 16 region covers 16
    // x 32.
    const bool turned = t >= 4;
    const int across = turned ? h : w, down = turned ? w : h;
    const std::int32_t left = toFixed(dx), top = toFixed(dy);
    const std::int32_t right = toFixed(dx + across), bottom = toFixed(dy + down);
    GLTvec3D corners[4] = {GLTvec3D(left, top, m_depth), GLTvec3D(left, bottom, m_depth),
                           GLTvec3D(right, bottom, m_depth), GLTvec3D(right, top, m_depth)};
    if (!m_textureBlend)
        m_colour = OPAQUE_WHITE;
    EmitQuad(texture->GLName(), corners, texCoords, m_colour);

    // The shadow is made for unturned regions only.
    if (m_shadow && !turned) {
        // The shadow hangs from the region's lower edge: dy 100 and h 40 put it between 140 and
        // 160. Its corners start at the foot while the texture coordinates keep their order, which
        // mirrors the picture.
        const std::int32_t base = toFixed(dy + h), foot = toFixed(dy + h + h / 2);
        // Built after the first EmitQuad, so that in a batch the shadow takes the depth already
        // stepped on.
        GLTvec3D shadow[4] = {GLTvec3D(left, foot, m_depth), GLTvec3D(left, base, m_depth),
                              GLTvec3D(right, base, m_depth), GLTvec3D(right, foot, m_depth)};
        // The fraction is dropped: an alpha of 255 becomes 63.
        const unsigned alpha = static_cast<unsigned>((m_colour >> 24) * 0.25);
        EmitQuad(texture->GLName(), shadow, texCoords, (m_colour & 0x00FFFFFFu) | (alpha << 24));
    }
}

void CLumoraGraphicsGL::EmitQuad(unsigned texture, GLTvec3D* corners, GLTvertexUV* texCoords, unsigned colour)
{
    // Regions keep the name in 16 signed bits, so a larger one is drawn directly.
    if (m_batch && texture <= MAX_BATCHED_TEXTURE) {
        // The corners already hold the old depth; the step counts for the next draw.
        m_depth += DEPTH_STEP;
        AddRegion(static_cast<int>(texture), static_cast<int>(colour), corners, texCoords);
        return;
    }
    gl::DrawTexturedQuads(texture, corners, texCoords, nullptr, 1, colour);
}

// Moves the box by the origin, then trims it edge by edge against the clip, giving up as soon as
// no width or height is left. Sizes of 0 or less draw nothing.
void CLumoraGraphicsGL::FillRect(int x, int y, int w, int h)
{
    x += m_originX;
    y += m_originY;
    if (x < m_clipLeft) {
        // The width shrinks by what is cut off, so the right edge stays: x -5 and w 20 against a
        // clip at 0 become x 0 and w 15.
        w -= m_clipLeft - x;
        x = m_clipLeft;
    }
    if (w <= 0)
        return;
    if (x + w > m_clipRight) {
        w = m_clipRight - x;
        if (w <= 0)
            return;
    }
    if (y < m_clipTop) {
        h -= m_clipTop - y;
        y = m_clipTop;
    }
    if (h <= 0)
        return;
    if (y + h > m_clipBottom) {
        h = m_clipBottom - y;
        if (h <= 0)
            return;
    }
    const std::int32_t left = toFixed(x), top = toFixed(y), right = toFixed(x + w), bottom = toFixed(y + h);
    const GLTvec3D corners[4] = {GLTvec3D(left, top, m_depth), GLTvec3D(left, bottom, m_depth),
                                 GLTvec3D(right, bottom, m_depth), GLTvec3D(right, top, m_depth)};
    // The rectangle reaches GL before quads that were queued earlier, so it needs its own place in
    // the depth order.
    if (m_batch)
        m_depth += DEPTH_STEP;
    gl::FillQuad(corners, m_colour);
}

void CLumoraGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
    // Half a pixel moves the ends from pixel corners to pixel centres: x 10 becomes 10.5.
    const GLTvec3D ends[2] = {GLTvec3D(toFixed(x1) + HALF_PIXEL, toFixed(y1) + HALF_PIXEL, m_depth),
                              GLTvec3D(toFixed(x2) + HALF_PIXEL, toFixed(y2) + HALF_PIXEL, m_depth)};
    if (m_batch)
        m_depth += DEPTH_STEP;
    gl::DrawLine(ends, m_colour);
}

void CLumoraGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const GLTvec2D corners[3] = {{toFixed(x1), toFixed(y1)}, {toFixed(x2), toFixed(y2)}, {toFixed(x3), toFixed(y3)}};
    gl::FillTriangle(corners, m_colour);
}

// Quads still queued are dropped, so EndDraw2D has to come first. The batch flag goes to GL here,
// which means EnableBatch should be called before the pass begins. The colour returns to opaque
// white.
void CLumoraGraphicsGL::BeginDraw2D(int w, int h)
{
    m_depth = 0;
    m_regionCount = 0;
    gl::Begin2D(w, h, m_batch);
    m_colour = OPAQUE_WHITE;
}

void CLumoraGraphicsGL::EndDraw2D()
{
    RenderRegions();
    gl::End2D();
}

// Ends the pass first so that quads queued so far are drawn unscaled. Starting the new one also
// sets the colour back to white.
void CLumoraGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
    EndDraw2D();
    BeginDraw2D(WINDOW_WIDTH, WINDOW_HEIGHT);
    // A point p lands on p * sx + tx, which leaves cx in place: sx 2 and cx 100 give tx -100, and
    // 100 * 2 - 100 is 100 again.
    const int tx = static_cast<int>(cx * (1 - sx)), ty = static_cast<int>(cy * (1 - sy));
    gl::Translate(static_cast<float>(tx), static_cast<float>(ty), 0.0f);
    gl::Scale(sx, sy, 1.0f);
    // Saved before the change, since EndScale restores from this slot.
    SaveClip();
    // Runs the clip backwards through the scale: edges 0 and 480 with sx 2 and tx -100 become 50
    // and 290, which land on 0 and 480 again.
    SetClip(scaledClip((m_clipLeft - tx) / sx), scaledClip((m_clipTop - ty) / sy),
            scaledClip((m_clipRight - m_clipLeft) / sx), scaledClip((m_clipBottom - m_clipTop) / sy));
}

// The scaled quads must be drawn before the new pass empties the batch.
void CLumoraGraphicsGL::EndScale()
{
    EndDraw2D();
    BeginDraw2D(WINDOW_WIDTH, WINDOW_HEIGHT);
    gl::Scale(1.0f, 1.0f, 1.0f);
    SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

// Keeps the scale and the shift in members, because EndScaleIn3D has to undo them by hand inside
// the same pass.
void CLumoraGraphicsGL::BeginScaleIn3D(float sx, float sy, int cx, int cy)
{
    m_scaleX = sx;
    m_scaleY = sy;
    m_scaleTranslateX = cx * (1 - sx);
    m_scaleTranslateY = cy * (1 - sy);
    gl::Translate(m_scaleTranslateX, m_scaleTranslateY, 0.0f);
    gl::Scale(sx, sy, 1.0f);
    SaveClip();
    SetClip(scaledClip((m_clipLeft - m_scaleTranslateX) / sx), scaledClip((m_clipTop - m_scaleTranslateY) / sy),
            scaledClip((m_clipRight - m_clipLeft) / sx), scaledClip((m_clipBottom - m_clipTop) / sy));
}

void CLumoraGraphicsGL::EndScaleIn3D()
{
    // A zero scale cannot be undone; the pass's end restores the matrices.
    if (m_scaleX != 0.0f && m_scaleY != 0.0f)
        gl::Scale(1.0f / m_scaleX, 1.0f / m_scaleY, 1.0f);
    // Undone in reverse order: the scale went on last, so it comes off before the shift.
    gl::Translate(-m_scaleTranslateX, -m_scaleTranslateY, 0.0f);
    SetClip(m_savedLeft, m_savedTop, m_savedRight - m_savedLeft, m_savedBottom - m_savedTop);
}

void CLumoraGraphicsGL::BeginDraw3D()
{
    EndDraw2D();
    // Draws inside the 3D pass go to GL at once. EndDraw3D does not turn the batch on again.
    EnableBatch(false);
    gl::Begin3D();
    // Multiplies onto whichever matrix is current, so it has to stay between Begin3D and
    // Begin3DView.
    PerspectiveMatrix(VIEW_FOV, VIEW_ASPECT, VIEW_NEAR, VIEW_FAR);
    gl::Begin3DView();
}

void CLumoraGraphicsGL::Translate3D(float x, float y, float z) { gl::Translate(x, y, z); }

void CLumoraGraphicsGL::EndDraw3D()
{
    EndDraw2D();
    BeginDraw2D(WINDOW_WIDTH, WINDOW_HEIGHT);
}

// GL applies the last matrix first: (cx, cy) moves to the origin, the turn follows, then the move
// back. Each call needs its EndRotate to pop the matrix.
void CLumoraGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
    gl::PushModelView();
    gl::Translate(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
    gl::Rotate(degrees, 0.0f, 0.0f, 1.0f);
    gl::Translate(static_cast<float>(-cx), static_cast<float>(-cy), 0.0f);
}

void CLumoraGraphicsGL::EndRotate()
{
    gl::PopModelView();
}

// Splits each quad into the triangles 0, 3, 2 and 0, 2, 1 of its corners; quad 1 gets 4, 7, 6, 4,
// 6, 5. The 16-bit indices require 4 * MAX_QUADS to be at most 65536.
void CLumoraGraphicsGL::ResetRegions()
{
    m_regionCount = 0;
    for (int q = 0; q < TexRegions::MAX_QUADS; ++q) {
        const std::uint16_t v = static_cast<std::uint16_t>(4 * q);
        std::uint16_t* quad = m_quadIndices + 6 * q;
        quad[0] = v;
        quad[1] = static_cast<std::uint16_t>(v + 3);
        quad[2] = static_cast<std::uint16_t>(v + 2);
        quad[3] = v;
        quad[4] = static_cast<std::uint16_t>(v + 2);
        quad[5] = static_cast<std::uint16_t>(v + 1);
    }
}

void CLumoraGraphicsGL::AddRegion(int texture, int colour, GLTvec3D* corners, GLTvertexUV* texCoords)
{
    const std::int16_t name = static_cast<std::int16_t>(texture);
    const std::uint32_t argb = static_cast<std::uint32_t>(colour);
    TexRegions* region = nullptr;
    for (int i = 0; i < m_regionCount && !region; ++i)
        if (m_regions[i].texture == name && m_regions[i].colour == argb)
            region = &m_regions[i];
    // A full batch is drawn to make room; the depth test keeps later quads
    // in front.
    if ((region && region->quadCount >= TexRegions::MAX_QUADS) || (!region && m_regionCount >= MAX_REGIONS)) {
        RenderRegions();
        // RenderRegions leaves the count alone, so it is cleared here; all regions start afresh,
        // not just the full one.
        m_regionCount = 0;
        region = nullptr;
    }
    if (!region) {
        region = &m_regions[m_regionCount++];
        region->texture = name;
        region->colour = argb;
        region->quadCount = 0;
    }
    // Quad n fills the slots 4n to 4n + 3, as the shared index list expects.
    const int first = 4 * region->quadCount;
    for (int i = 0; i < 4; ++i) {
        region->vertices[first + i] = corners[i];
        region->texCoords[first + i] = texCoords[i];
    }
    ++region->quadCount;
}

// Draws in the order the regions were opened, not the order of painting.
void CLumoraGraphicsGL::RenderRegions()
{
    for (int i = 0; i < m_regionCount; ++i) {
        const TexRegions& region = m_regions[i];
        gl::DrawTexturedQuads(static_cast<std::uint16_t>(region.texture), region.vertices, region.texCoords,
                              m_quadIndices, region.quadCount, region.colour);
    }
}

// For 60 degrees f is 1 / tan(30), about 1.732, and an aspect of 2/3 makes m[0] about 2.598. The
// -1 in m[11] puts -z into w for the perspective divide. aspect must not be 0, nor zNear equal
// zFar.
void PerspectiveMatrix(float fovy, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovy * HALF_DEGREE_RADIANS);
    float m[16] = {};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0f;
    m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    gl::MultiplyMatrix(m);
}

} // namespace lumora

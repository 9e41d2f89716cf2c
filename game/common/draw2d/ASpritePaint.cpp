// Painting a loaded sprite through Graphics, and the queries that place
// its frames: texture selection, transform flags, rectangles and timings.

#include "common/base/GameAssert.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/Graphics.h"
#include "common/draw2d/RenderFX.h"
#include "common/draw2d/SaturatingMath.h"
#include "common/runtime/Root.h"
#include "core/dimension2d.h"
#include "core/matrix4.h"
#include "core/vuzMath.h"
#include "io/LittleEndian.h"
#include "video/ITexture.h"
#include "video/S3DVertex.h"

#include <algorithm>

// The text is passed apart from the condition, so a message need not repeat the tested expression.
// __LINE__ expands where the macro is used.
#define SPRITE_ASSERT(expr, text) GAME_ASSERT_TEXT_AT(expr, text, __LINE__)

using vuz::core::rect;
using vuz::video::S3DVertex;

namespace {

// The values index cornerX and cornerY in PaintModule(), so their clockwise order from the top
// left has to match those arrays.
enum ScreenCorner
{
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_RIGHT,
    BOTTOM_LEFT
};

// Vertex k carries texture corner k ((uMin, vMin), (uMax, vMin), (uMax, vMax),
// (uMin, vMax)); by flag value, the screen corner each one lands on.
const ScreenCorner SCREEN_CORNER_OF_VERTEX[8][4] = {
    {TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT},
    {TOP_RIGHT, TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT},
    {BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT},
    {BOTTOM_RIGHT, BOTTOM_LEFT, TOP_LEFT, TOP_RIGHT},
    {TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT, TOP_LEFT},
    {BOTTOM_RIGHT, TOP_RIGHT, TOP_LEFT, BOTTOM_LEFT},
    {TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_RIGHT},
    {BOTTOM_LEFT, TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT},
};

const vuz::core::vector3df PAINT_NORMAL(0.0f, 0.0f, -1.0f);

// An item's offset follows the caller's flags: mirrored, then turned.
void TransformOffset(int flags, float& ox, float& oy)
{
    if (flags & ASprite::FLAG_MIRROR_X)
        ox = -ox;
    if (flags & ASprite::FLAG_MIRROR_Y)
        oy = -oy;
    if (flags & ASprite::FLAG_TURN) {
        // Kept aside because oy is overwritten before ox takes its value. An offset of (3, 5)
        // turns into (-5, 3); mirrored in x first, it becomes (-5, -3).
        const float turned = -oy;
        oy = ox;
        ox = turned;
    }
}

// Rectangle sides come from the file: negated and offset without wrapping.
int Negated(int value)
{
    // The lowest int has no positive counterpart: -2147483648 negates to 2147483648 in the double
    // and is held at 2147483647.
    return vuz::core::truncateSaturated<int>(-static_cast<double>(value));
}

int Sum(int a, int b)
{
    return vuz::core::truncateSaturated<int>(static_cast<double>(a) + static_cast<double>(b));
}

// The quad's corners turned about the pivot by the effect's rotation;
// false when the turned quad lies off the screen.
bool RotateQuad(S3DVertex* vertices, const RenderFX& fx, Graphics& graphics)
{
    vuz::core::matrix4 rotation(vuz::core::matrix4::EM4CONST_NOTHING);
    fx.m_rotation.getMatrix(rotation);
    const vuz::core::vector3df pivot(fx.m_pivotX, fx.m_pivotY, 0.0f);
    for (int k = 0; k < 4; ++k) {
        // The pivot is subtracted straight from the vertex position, so it has to be given in the
        // same coordinates as the painted quad, not relative to the module.
        vuz::core::vector3df p = vertices[k].Pos - pivot;
        rotation.rotateVect(p);
        vertices[k].Pos = p + pivot;
    }
    // The upright box around the turned corners is tested, not the quad itself, so a quad whose
    // box merely touches the screen is still painted.
    rect<float> bounds(vertices[0].Pos.X, vertices[0].Pos.Y, vertices[0].Pos.X, vertices[0].Pos.Y);
    for (int k = 1; k < 4; ++k) {
        bounds.UpperLeftCorner.X = std::min(bounds.UpperLeftCorner.X, vertices[k].Pos.X);
        bounds.UpperLeftCorner.Y = std::min(bounds.UpperLeftCorner.Y, vertices[k].Pos.Y);
        bounds.LowerRightCorner.X = std::max(bounds.LowerRightCorner.X, vertices[k].Pos.X);
        bounds.LowerRightCorner.Y = std::max(bounds.LowerRightCorner.Y, vertices[k].Pos.Y);
    }
    return graphics.IsRectInScreen(bounds);
}

} // namespace

// Does not test fx: callers replace a null effect with g_rfx first.
float ASprite::PositionScaleX(const RenderFX* fx) const
{
    return m_dimScaleX * m_defaultScaleX * fx->GetScaleX();
}

float ASprite::PositionScaleY(const RenderFX* fx) const
{
    return m_dimScaleY * m_defaultScaleY * fx->GetScaleY();
}

int ASprite::ComposeFlags(int own, int caller)
{
    // Mirrors and turns cancel in pairs. Two turns are the exception, as they make a half turn,
    // which the correction below supplies.
    int flags = (own & 0x0F) ^ caller;
    // A turned item's mirrors swap axes under each of the caller's transforms.
    if (own & FLAG_TURN)
        for (int bit : {FLAG_MIRROR_X, FLAG_MIRROR_Y, FLAG_TURN})
            if (caller & bit)
                flags ^= FLAG_MIRROR_X | FLAG_MIRROR_Y;
    return flags;
}

// m_curTexId always names the slot m_curTex was taken from (-1 for none or
// a forced texture), so that a module of that image may keep it.
void ASprite::SelectTexture(int image)
{
    if (image == m_curTexId)
        return;
    // Automatic mode follows each module's own image, and a forced texture serves every module.
    // Otherwise the slot chosen through SetCurTexIdById() stays in use, whatever image the module
    // names.
    if (m_autoManage) {
        m_curTexId = image;
        m_curTex = GetTex(image);
    } else if (m_forcedTex) {
        m_curTex = m_forcedTex;
        m_curTexId = -1;
    } else {
        m_curTex = GetTex(m_curTexId);
    }
}

void ASprite::PaintModule(int module, float x, float y, int flags, void*, void*, const RenderFX* fx)
{
    // Has to come before the module's image is used: the file check leaves image numbers untested
    // when a sprite has no images.
    if (m_header.m_imageCount <= 0)
        return;
    if (!fx)
        fx = &g_rfx;
    const Module m = GetModule(module);
    // Done ahead of the graphics and screen tests, so in automatic mode the current slot moves on
    // even when the module ends up unpainted.
    SelectTexture(m.image);
    SPRITE_ASSERT(m.sizeX > 0 && m.sizeY > 0, "sizeX >0 && sizeY >0");
    Graphics* graphics = CurrentGraphics();
    if (!graphics)
        return;

    // The size takes the effect's scale through its fixed-point product with
    // the default scale; positions use the plain float product.
    const float scaleX = fx->GetMultipliedScaleX(m_defaultScaleX) * m_dimScaleX;
    const float scaleY = fx->GetMultipliedScaleY(m_defaultScaleY) * m_dimScaleY;
    const bool turned = (flags & FLAG_TURN) != 0;
    // The sides are swapped before scaling because the scales belong to the screen axes: a 20 by
    // 10 module turned is 10 wide and 20 high, and only then takes scaleX and scaleY.
    const float w = (turned ? m.sizeY : m.sizeX) * scaleX;
    const float h = (turned ? m.sizeX : m.sizeY) * scaleY;
    const bool rotated = fx->IsRotated();
    // A rotated quad is tested in RotateQuad() instead, since turning can bring it onto the screen
    // or take it off.
    if (!rotated) {
        rect<float> onScreen(x, y, x + w, y + h);
        // A negative scale puts x + w to the left of x. The sides are put in order for this test
        // only; the vertices below keep the flipped positions.
        onScreen.repair();
        if (!graphics->IsRectInScreen(onScreen))
            return;
    }

    float uMin = m.uMin, uMax = m.uMax, vMin = m.vMin, vMax = m.vMax;
    if (gRenderingLevelEndRock && m_curTex) {
        // Pulled in by a texel, so that nearest sampling never reaches the
        // neighbouring module on the sheet.
        const vuz::core::dimension2d<vuz::s32> size = m_curTex->getOriginalSize();
        // Guards the divisions. On a sheet 256 texels wide dU is 1/256, so a module 32 texels wide
        // is sampled over its inner 30.
        if (size.Width > 0 && size.Height > 0) {
            const float dU = 1.0f / static_cast<float>(size.Width);
            const float dV = 1.0f / static_cast<float>(size.Height);
            uMin += dU;
            uMax -= dU;
            vMin += dV;
            vMax -= dV;
        }
    }
    const float cornerX[4] = {x, x + w, x + w, x};
    const float cornerY[4] = {y, y, y + h, y + h};
    const float u[4] = {uMin, uMax, uMax, uMin};
    const float v[4] = {vMin, vMin, vMax, vMax};
    // Masked because flags can carry bits that are no transform, while the table has just eight
    // rows.
    const ScreenCorner* corners = SCREEN_CORNER_OF_VERTEX[flags & TRANSFORM_FLAGS];
    S3DVertex vertices[4];
    // Texture corner and colour stay with vertex k and only the position moves, so a colour
    // gradient of the effect is mirrored and turned along with the picture.
    for (int k = 0; k < 4; ++k) {
        S3DVertex& vertex = vertices[k];
        vertex.Pos.set(cornerX[corners[k]], cornerY[corners[k]], fx->m_depth);
        vertex.Normal = PAINT_NORMAL;
        vertex.Color = fx->GetVertexColor(k);
        vertex.TCoords.set(u[k], v[k]);
    }
    // Moves the vertices in place, so the quad rendered below is the turned one.
    if (rotated && !RotateQuad(vertices, *fx, *graphics))
        return;
    graphics->RenderQuadPerspective(vertices, m_curTex, fx, false);
}

// Gives the item's offset under the caller's flags, still unscaled. False means a module without
// area, which PaintItem() skips so that it does not reach the size assertion in PaintModule().
bool ASprite::ItemOrigin(const FModule& item, int flags, float& ox, float& oy) const
{
    ox = item.x;
    oy = item.y;
    TransformOffset(flags, ox, oy);
    // A child frame is placed by its origin, which needs no corner correction; its own items are
    // corrected when they are painted.
    if (item.flags & FLAG_CHILD_FRAME)
        return true;

    // Mirrored or turned, the module's top-left is another of its corners.
    const Module m = GetModule(item.index);
    // The item's own turn swaps the sides first, since the caller's flags act on the module as it
    // already lies in the frame.
    const bool ownTurn = (item.flags & FLAG_TURN) != 0;
    const float w = ownTurn ? m.sizeY : m.sizeX;
    const float h = ownTurn ? m.sizeX : m.sizeY;
    // A 20 by 10 module at (5, 3) covers x 5 to 25 and y 3 to 13. Turned, it covers x -13 to -3
    // and y 5 to 25: the offset is already (-3, 5), and taking off the height of 10 gives the
    // top-left (-13, 5).
    if (flags & FLAG_TURN) {
        ox += (flags & FLAG_MIRROR_Y) ? 0.0f : -h;
        oy += (flags & FLAG_MIRROR_X) ? -w : 0.0f;
    } else {
        ox += (flags & FLAG_MIRROR_X) ? -w : 0.0f;
        oy += (flags & FLAG_MIRROR_Y) ? -h : 0.0f;
    }
    return w > 0 && h > 0;
}

// Needs a non-null effect. Together with PaintFrame() it recurses through child frames, and that
// recursion ends because the file check refuses cycles and overly deep nesting.
void ASprite::PaintItem(const FModule& item, float x, float y, int flags, const RenderFX* fx)
{
    float ox, oy;
    if (!ItemOrigin(item, flags, ox, oy))
        return;
    const float px = x + ox * PositionScaleX(fx);
    const float py = y + oy * PositionScaleY(fx);
    // The offset above follows the caller's flags alone; the item's own flags affect only what is
    // painted at that place.
    const int composed = ComposeFlags(item.flags, flags);
    if (item.flags & FLAG_CHILD_FRAME)
        PaintFrame(item.index, px, py, composed, nullptr, nullptr, fx);
    else
        PaintModule(item.index, px, py, composed, nullptr, nullptr, fx);
}

void ASprite::PaintFModule(int frame, int item, float x, float y, int flags, void*, void*, const RenderFX* fx)
{
    if (m_header.m_imageCount <= 0)
        return;
    PaintItem(ItemOfFrame(frame, item), x, y, flags, fx ? fx : &g_rfx);
}

void ASprite::PaintFrame(int frame, float x, float y, int flags, void*, void*, const RenderFX* fx)
{
    if (m_header.m_imageCount <= 0)
        return;
    if (!fx)
        fx = &g_rfx;
    const Frame f = GetFrame(frame);
    // Items go out in table order, so later ones are submitted after earlier ones.
    for (int i = 0; i < f.numFModules; ++i)
        PaintItem(GetFModule(f.startFModule + i), x, y, flags, fx);
}

void ASprite::PaintAFrame(int anim, int aframe, float x, float y, int flags, void*, void*, const RenderFX* fx)
{
    if (m_header.m_imageCount <= 0)
        return;
    if (!fx)
        fx = &g_rfx;
    const AFrame step = StepOfAnim(anim, aframe);
    // The step's offset follows the caller's flags and is scaled like an item's, while its own
    // flags reach only the frame, through the composed value.
    float ox = step.x, oy = step.y;
    TransformOffset(flags, ox, oy);
    PaintFrame(step.frame, x + ox * PositionScaleX(fx), y + oy * PositionScaleY(fx),
               ComposeFlags(step.flags, flags), nullptr, nullptr, fx);
}

// Every lookup of a step by animation and position goes through this assertion, because the step
// table is shared and a position past the end would land on another animation's step.
ASprite::AFrame ASprite::StepOfAnim(int anim, int aframe) const
{
    const Anim a = GetAnim(anim);
    SPRITE_ASSERT(aframe >= 0 && aframe < a.numFrames, "aframe >= 0 && aframe < numFrames");
    return GetAFrame(a.startFrame + aframe);
}

ASprite::FModule ASprite::ItemOfFrame(int frame, int item) const
{
    const Frame f = GetFrame(frame);
    SPRITE_ASSERT(item >= 0 && item < f.numFModules, "curFrame.numFModules > fmod");
    return GetFModule(f.startFModule + item);
}

int ASprite::GetTexIdByName(const vuz::core::stringc& name) const
{
    // The comparison is exact, and the lowest slot wins when a name occurs twice.
    for (std::size_t slot = 0; slot < m_texNameBuffer.size(); ++slot)
        if (m_texNameBuffer[slot] == name)
            return static_cast<int>(slot);
    return -1;
}

bool ASprite::SetCurTexIdByName(const vuz::core::stringc& name)
{
    const int slot = GetTexIdByName(name);
    // An unknown name leaves the current texture choice as it was.
    return slot >= 0 && SetCurTexIdById(slot);
}

// Each choice takes its texture at once: a module whose image matches the
// slot in m_curTexId keeps m_curTex, so the two must never disagree.
bool ASprite::SetCurTexIdById(int id)
{
    if (id < 0 || id >= m_header.m_imageCount)
        return false;
    m_curTexId = id;
    m_curTex = GetTex(id);
    m_autoManage = false;
    // Has to be cleared, as SelectTexture() prefers a forced texture to the chosen slot.
    m_forcedTex = nullptr;
    return true;
}

void ASprite::EnableAutoManage()
{
    m_autoManage = true;
    m_forcedTex = nullptr;
    // Matches no image number that passed the file check, so the next module painted fetches its
    // texture afresh.
    m_curTexId = -1;
}

bool ASprite::SetCurTexForce(vuz::video::ITexture* tex)
{
    m_autoManage = false;
    m_forcedTex = tex;
    m_curTexId = -1;
    m_curTex = tex;
    return true;
}

int ASprite::GetNumberOfFModules(int frame) const
{
    return GetFrame(frame).numFModules;
}

int ASprite::GetNumberOfAFrames(int anim) const
{
    return GetAnim(anim).numFrames;
}

int ASprite::GetImageWidth(int image) const
{
    return GetImage(image).width;
}

int ASprite::GetImageHeight(int image) const
{
    return GetImage(image).height;
}

int ASprite::GetModuleWidth(int module) const
{
    return GetModule(module).sizeX;
}

int ASprite::GetModuleHeight(int module) const
{
    return GetModule(module).sizeY;
}

void ASprite::GetModuleRect(int module, int& w, int& h) const
{
    const Module m = GetModule(module);
    w = m.sizeX;
    h = m.sizeY;
}

int ASprite::GetFrameFromAFrame(int anim, int aframe) const
{
    return StepOfAnim(anim, aframe).frame;
}

int ASprite::GetAFrameTime(int anim, int aframe) const
{
    return StepOfAnim(anim, aframe).time;
}

int ASprite::GetAnimDuration(int anim) const
{
    const Anim a = GetAnim(anim);
    int ticks = 0;
    for (int i = 0; i < a.numFrames; ++i)
        ticks += GetAFrame(a.startFrame + i).time;
    return ticks;
}

// Gives the position of the step showing at a time counted from the start of the animation,
// without looping. A time past the end holds the last step, so a caller that wants repetition
// reduces the time by GetAnimDuration() first.
int ASprite::GetAFrame(int anim, int time, unsigned& flags) const
{
    const Anim a = GetAnim(anim);
    int elapsed = 0;
    for (int i = 0; i < a.numFrames; ++i) {
        const AFrame step = GetAFrame(a.startFrame + i);
        elapsed += step.time;
        // With step times 3, 2 and 4, time 2 gives step 0 and time 3 gives step 1, since the sums
        // are 3, 5 and 9 and the sum must exceed the time. A step of zero time is passed over
        // unless it is first under a negative time or last.
        if (elapsed > time || i == a.numFrames - 1) {
            flags = static_cast<unsigned>(step.flags);
            return i;
        }
    }
    // Reached only by an animation without steps: the result is -1 and flags is left unset.
    return a.numFrames - 1;
}

int ASprite::GetFrameRectCount(int frame) const
{
    if (frame < 0 || frame >= m_header.m_frameCount)
        return 0;
    return GetFrame(frame).numRects;
}

int ASprite::GetAnimFrameRectCount(int anim, int aframe) const
{
    // The animation index is tested before GetAnim() uses it. Bad numbers give 0 here, while the
    // rectangle queries assert on them.
    if (anim < 0 || anim >= m_header.m_animCount || aframe < 0 || aframe >= GetAnim(anim).numFrames)
        return 0;
    return GetFrameRectCount(StepOfAnim(anim, aframe).frame);
}

bool ASprite::GetFrameRect(rect<int>& out, int frame, int r, int flags) const
{
    SPRITE_ASSERT(frame >= 0 && frame < m_header.m_frameCount, "false");
    const Frame f = GetFrame(frame);
    // A rectangle number out of range is an ordinary false with out untouched, so callers may
    // count up until it fails; a bad frame number asserts instead.
    if (r < 0 || r >= f.numRects)
        return false;
    const ARect a = GetRect(f.startRect + r);
    out = rect<int>(a.left, a.top, a.right, a.bottom);
    TransformRectByFlags(out, flags);
    return true;
}

bool ASprite::GetFrameBoundingRect(rect<int>& out, int frame, int flags) const
{
    SPRITE_ASSERT(frame >= 0 && frame < m_header.m_frameCount, "false");
    const Frame f = GetFrame(frame);
    out = rect<int>(f.minX, f.minY, f.maxX, f.maxY);
    TransformRectByFlags(out, flags);
    return true;
}

rect<int> ASprite::GetFrameBoundingRect(int frame, int flags) const
{
    rect<int> out(0, 0, 0, 0);
    GetFrameBoundingRect(out, frame, flags);
    return out;
}

namespace {

// A step's rectangle: under its own flags, moved by its offset, then under
// the caller's flags.
void PlaceStepRect(rect<int>& r, const ASprite::AFrame& step, int flags)
{
    r.UpperLeftCorner.X = Sum(r.UpperLeftCorner.X, step.x);
    r.UpperLeftCorner.Y = Sum(r.UpperLeftCorner.Y, step.y);
    r.LowerRightCorner.X = Sum(r.LowerRightCorner.X, step.x);
    r.LowerRightCorner.Y = Sum(r.LowerRightCorner.Y, step.y);
    ASprite::TransformRectByFlags(r, flags);
}

} // namespace

bool ASprite::GetAnimFrameRect(rect<int>& out, int anim, int aframe, int r, int flags) const
{
    SPRITE_ASSERT(anim >= 0 && anim < m_header.m_animCount && aframe >= 0 && aframe < GetAnim(anim).numFrames,
                  "false");
    const AFrame step = StepOfAnim(anim, aframe);
    // Filled apart from out, so that the caller's rectangle is unchanged when the frame has no
    // such rectangle.
    rect<int> placed;
    if (!GetFrameRect(placed, step.frame, r, step.flags))
        return false;
    PlaceStepRect(placed, step, flags);
    out = placed;
    return true;
}

bool ASprite::GetAnimFrameBoundingRect(rect<int>& out, int anim, int aframe, int flags) const
{
    SPRITE_ASSERT(anim >= 0 && anim < m_header.m_animCount && aframe >= 0 && aframe < GetAnim(anim).numFrames,
                  "false");
    const AFrame step = StepOfAnim(anim, aframe);
    // The step's own flags go in here and the caller's only in PlaceStepRect(), because the step's
    // offset has to be added between the two.
    GetFrameBoundingRect(out, step.frame, step.flags);
    PlaceStepRect(out, step, flags);
    return true;
}

rect<int> ASprite::GetAnimFrameBoundingRect(int anim, int aframe, int flags) const
{
    rect<int> out(0, 0, 0, 0);
    GetAnimFrameBoundingRect(out, anim, aframe, flags);
    return out;
}

void ASprite::TransformRectByFlags(rect<int>& r, int flags)
{
    int left = r.UpperLeftCorner.X, top = r.UpperLeftCorner.Y;
    int right = r.LowerRightCorner.X, bottom = r.LowerRightCorner.Y;
    // Mirroring exchanges the two sides as well as their signs, which keeps left at or below
    // right: (2, 3, 10, 7) becomes (-10, 3, -2, 7).
    if (flags & FLAG_MIRROR_X) {
        const int mirroredLeft = Negated(right);
        right = Negated(left);
        left = mirroredLeft;
    }
    if (flags & FLAG_MIRROR_Y) {
        const int mirroredTop = Negated(bottom);
        bottom = Negated(top);
        top = mirroredTop;
    }
    if (flags & FLAG_TURN) {
        // All four sides are worked out before any is overwritten. Turning (2, 3, 10, 7) gives
        // (-7, 2, -3, 10).
        const int turnedLeft = Negated(bottom), turnedTop = left, turnedRight = Negated(top), turnedBottom = right;
        left = turnedLeft;
        top = turnedTop;
        right = turnedRight;
        bottom = turnedBottom;
    }
    r = rect<int>(left, top, right, bottom);
}

void ASprite::GetModulePosInFrame(int& outX, int& outY, int frame, int item, int x, int y, int flags,
                                  const RenderFX* fx) const
{
    if (!fx)
        fx = &g_rfx;
    float ox, oy;
    // The result is ignored, so a module without area still gets a position although it would not
    // be painted.
    ItemOrigin(ItemOfFrame(frame, item), flags, ox, oy);
    outX = Truncated(static_cast<float>(x) + ox * PositionScaleX(fx));
    outY = Truncated(static_cast<float>(y) + oy * PositionScaleY(fx));
}

void ASprite::GetModulePosInAFrame(int& outX, int& outY, int anim, int aframe, int item, int x, int y, int flags,
                                   const RenderFX* fx) const
{
    if (!fx)
        fx = &g_rfx;
    const AFrame step = StepOfAnim(anim, aframe);
    float ox = step.x, oy = step.y;
    TransformOffset(flags, ox, oy);
    // The step's position loses its fraction before the item's offset is added, and the sum is
    // truncated again. From x 0, offsets of 0.6 and 0.6 therefore give 0, not 1.
    const int stepX = Truncated(static_cast<float>(x) + ox * PositionScaleX(fx));
    const int stepY = Truncated(static_cast<float>(y) + oy * PositionScaleY(fx));
    GetModulePosInFrame(outX, outY, step.frame, item, stepX, stepY, ComposeFlags(step.flags, flags), fx);
}

int ASprite::GetModuleIndexInFrame(int frame, int item) const
{
    return ItemOfFrame(frame, item).index;
}

// Edits the loaded data, so the change shows for everyone who shares the sprite, and in each frame
// whose item range includes the same record. The old index is returned so that the caller can put
// it back.
int ASprite::ChangeModuleInFrame(int frame, int item, int newModule)
{
    const FModule old = ItemOfFrame(frame, item);
    SPRITE_ASSERT(newModule >= 0 && newModule < m_header.m_moduleCount, "newModuleIndex < m_data->m_moduleCount");
    // A child frame's index names a frame: a module index there could point
    // past the frame table or close a cycle the loader refused.
    SPRITE_ASSERT(!(old.flags & FLAG_CHILD_FRAME), "!(fmodule.flags & FLAG_CHILD_FRAME)");
    std::uint8_t* record =
        m_data + m_header.m_fmoduleOffset + static_cast<std::size_t>(GetFrame(frame).startFModule + item) * FModule::SIZE;
    // Only the first two bytes of the record are replaced; the item's offset and flags stay.
    vuz::io::writeLE16(record, static_cast<vuz::u16>(newModule));
    return old.index;
}

void ASprite::SetDefaultScale(float x, float y)
{
    // Enters both the positions and the module sizes, so a frame's items keep their arrangement as
    // they grow.
    m_defaultScaleX = x;
    m_defaultScaleY = y;
}

int ASprite::GetTransformFromFlags(unsigned)
{
    return 0;
}

/*
 * Turns a sprite draw's effect settings into the values its quads use. Scales are held as
 * fixed-point words and converted back to floats on reading, so setting, multiplying and
 * previewing a scale truncate in the same way. Colours stay as words until GetVertexColor merges
 * in the whole-draw opacity.
 */
#include "common/draw2d/RenderFX.h"

#include "common/base/GameAssert.h"
#include "common/draw2d/Colors.h"
#include "core/vuzMath.h"

using namespace vuz;

// Built during static initialisation, so static objects in other source files must not rely on it
// while they are constructed.
const RenderFX g_rfx;

namespace {

// Truncated toward zero; negatives and NaN give 0 and huge factors saturate
// instead of wrapping.
u32 toFixedScale(float factor)
{
    // A factor of 1.5 is stored as 98304.
    return core::truncateSaturated<u32>(factor * static_cast<float>(RenderFX::SCALE_ONE));
}

u32 multipliedScale(u32 scale, float factor)
{
    // 98304 times 0.5 gives 49152, which reads back as 0.75.
    return core::truncateSaturated<u32>(static_cast<float>(scale) * factor);
}

float fromFixedScale(u32 scale)
{
    return static_cast<float>(scale) * (1.0f / static_cast<float>(RenderFX::SCALE_ONE));
}

} // namespace

RenderFX::RenderFX() : m_rotation(0.0f, 0.0f, 0.0f, 1.0f)
{
    RenderFX::Reset();
}

RenderFX::~RenderFX()
{
}

void RenderFX::Reset()
{
    // The override replaces the base version, so depth and settings need this call.
    PixelFX::Reset();
    ResetColors();
    m_alpha = 1.0f;
    m_scaleX = SCALE_ONE;
    m_scaleY = SCALE_ONE;
    m_pivotX = 0.0f;
    m_pivotY = 0.0f;
    m_moduleFlags = 0;
    m_spareInt = 0;
    m_spareFloats[0] = m_spareFloats[1] = 1.0f;
    for (s32& value : m_spareInts)
        value = 0;
    m_flags = 0;
    m_spareLevels[0] = m_spareLevels[1] = 255;
    m_spareFloat = 0.0f;
    for (float& offset : m_texCoordOffset)
        offset = 0.0f;
    m_spareByte = 1;
}

void RenderFX::ResetColors()
{
    for (u32& colour : m_colors)
        colour = OPAQUE_WHITE;
}

void RenderFX::SetColors(u32 c0, u32 c1, u32 c2, u32 c3)
{
    m_colors[0] = c0;
    m_colors[1] = c1;
    m_colors[2] = c2;
    m_colors[3] = c3;
}

// Even a rotation by nothing sets the flag. The pivot is left alone and has to be set separately.
void RenderFX::SetRotate(const core::quaternion& rotation)
{
    m_rotation = rotation;
    m_flags |= FLAG_ROTATE;
}

void RenderFX::SetScale(float sx, float sy)
{
    SetScaleX(sx);
    SetScaleY(sy);
}

void RenderFX::SetScaleX(float sx) { m_scaleX = toFixedScale(sx); }

void RenderFX::SetScaleY(float sy) { m_scaleY = toFixedScale(sy); }

void RenderFX::MultiplyScale(float kx, float ky)
{
    m_scaleX = multipliedScale(m_scaleX, kx);
    m_scaleY = multipliedScale(m_scaleY, ky);
}

float RenderFX::GetScaleX() const { return fromFixedScale(m_scaleX); }

float RenderFX::GetScaleY() const { return fromFixedScale(m_scaleY); }

float RenderFX::GetMultipliedScaleX(float kx) const { return fromFixedScale(multipliedScale(m_scaleX, kx)); }

float RenderFX::GetMultipliedScaleY(float ky) const { return fromFixedScale(multipliedScale(m_scaleY, ky)); }

void RenderFX::SetTexCoordOffset(const float* offsets)
{
    GAME_ASSERT(offsets);
    for (int i = 0; i < CORNER_COUNT; ++i)
        m_texCoordOffset[i] = offsets[i];
}

video::SColor RenderFX::GetVertexColor(int corner) const
{
    GAME_ASSERT(corner >= 0 && corner < CORNER_COUNT);
    u32 word = m_colors[corner];
    if (m_alpha < 1.0f) {
        // Truncated, so 0.5 gives 127; a negative alpha is transparent, not garbage.
        const u32 alpha = core::truncateSaturated<u32>(m_alpha * 255.0f);
        // The corner's alpha is replaced, not multiplied: 0x40102030 at 0.5 becomes 0x7F102030,
        // more opaque than before.
        word = (word & 0x00FFFFFF) | (alpha << 24);
    }
    return video::SColor::fromA8R8G8B8(word);
}

#pragma once

#include "common/draw2d/PixelFX.h"
#include "core/SColor.h"
#include "core/quaternion.h"

// How the quads of one sprite draw are coloured, faded, scaled, rotated and
// shifted in texture space. Copied by value with the object that owns it.
class RenderFX : public PixelFX
{
public:
    static constexpr int CORNER_COUNT = 4;
    // m_flags: the rotation applies.
    static constexpr vuz::u32 FLAG_ROTATE = 0x10;
    // Scales are unsigned 16.16 fixed point.
    static constexpr vuz::u32 SCALE_ONE = 0x10000;

    RenderFX();
    ~RenderFX() override;

    // Everything but the rotation back to its default; clearing m_flags
    // switches the rotation off.
    void Reset() override;
    // Opaque white corners; nothing else changes.
    void ResetColors();
    // Colour words, alpha in bits 24 to 31, red 16 to 23, green 8 to 15, blue
    // 0 to 7; corner 0 top-left, then clockwise on an unflipped module.
    void SetColors(vuz::u32 c0, vuz::u32 c1, vuz::u32 c2, vuz::u32 c3);
    void SetRotate(const vuz::core::quaternion& rotation);

    // Factors are stored truncated to 1/65536; negative ones as 0 (mirroring
    // is the sprite flags' job).
    void SetScale(float sx, float sy);
    void SetScaleX(float sx);
    void SetScaleY(float sy);
    void MultiplyScale(float kx, float ky);
    float GetScaleX() const;
    float GetScaleY() const;
    // What GetScaleX and GetScaleY would give after MultiplyScale(kx, ky),
    // without changing this object.
    float GetMultipliedScaleX(float kx) const;
    float GetMultipliedScaleY(float ky) const;

    // Four offsets added to the v coordinate of vertices 0 to 3.
    void SetTexCoordOffset(const float* offsets);

    bool IsRotated() const { return (m_flags & FLAG_ROTATE) != 0; }
    // Corner i's colour as vertex i gets it, in the vertex byte order: below
    // full alpha the whole-draw alpha replaces the corner's own.
    vuz::video::SColor GetVertexColor(int corner) const;

    vuz::u32 m_colors[CORNER_COUNT];
    // Whole-draw opacity; 1.0 and above keep the corners' alpha bytes.
    float m_alpha;
    vuz::u32 m_scaleX;
    vuz::u32 m_scaleY;
    // The painter's working copy records the module's transform flags here.
    vuz::s32 m_moduleFlags;
    vuz::s32 m_spareInt;
    // Kept by Reset; only the constructor sets it to no rotation.
    vuz::core::quaternion m_rotation;
    // The point the rotation turns about, in paint-position coordinates.
    float m_pivotX;
    float m_pivotY;
    float m_spareFloats[2];
    vuz::s32 m_spareInts[4];
    vuz::u32 m_flags;
    float m_texCoordOffset[CORNER_COUNT];
    vuz::s32 m_spareLevels[2];
    float m_spareFloat;
    vuz::u8 m_spareByte;
};

// What a paint call without effects of its own uses; never changed.
extern const RenderFX g_rfx;

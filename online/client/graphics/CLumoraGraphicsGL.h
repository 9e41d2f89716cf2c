#pragma once

// The client's renderer over GL ES 1.x: textured quads, filled rectangles,
// triangles and lines in 16.16 fixed point on the 480 x 320 logical screen,
// turned a quarter onto the 320 x 480 portrait window, so that logical
// (x, y) lands on window (320 - y, x). Each frame runs BeginDraw2D(320, 480),
// ResetClip(), the painting and EndDraw2D().

#include "client/graphics/CLumoraGraphics.h"
#include "client/graphics/TexRegions.h"
#include "client/math/GLTvec3D.h"
#include "client/math/GLTvertexUV.h"

#include <cstdint>

namespace lumora {

class CLumoraGraphicsGL : public CLumoraGraphics
{
public:
    static constexpr int MAX_REGIONS = 32;
    static constexpr int INDEX_COUNT = 6 * TexRegions::MAX_QUADS;
    // The depth step between batched draws: 1/256 in 16.16.
    static constexpr std::int32_t DEPTH_STEP = 0x100;
    // The logical screen.
    static constexpr int SCREEN_WIDTH = 480;
    static constexpr int SCREEN_HEIGHT = 320;
    // What every pass is begun with: the portrait window.
    static constexpr int WINDOW_WIDTH = 320;
    static constexpr int WINDOW_HEIGHT = 480;

    CLumoraGraphicsGL();
    ~CLumoraGraphicsGL() override {}

    // Not limited to a target image.
    void SetClip(int x, int y, int w, int h) override;
    // (0, 0, 480, 320).
    void ResetClip() override;
    unsigned ToNativeColor(unsigned colour) override { return colour; }
    unsigned ToRGB24Color(unsigned colour) override { return colour; }
    void SetPixel(int, int, unsigned) override {}
    // Clips without adding the origin.
    void DrawRegion(CLumoraImage* image, int sx, int sy, int w, int h, int transform, int dx, int dy,
                    int palette) override;
    // The textured quad; with texture blend off the colour becomes opaque
    // white first and stays so. With shadow on, a mirrored copy half as tall
    // and a quarter as opaque lies below it.
    void DrawRegion_NoClip_NoTranslat(CLumoraImage* image, int sx, int sy, int w, int h, int transform, int dx,
                                      int dy, int palette) override;
    void FillRect(int x, int y, int w, int h) override;
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    // No origin, no clipping, no depth.
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;
    void BeginDraw2D(int w, int h) override;
    // Draws the batch and ends the pass.
    void EndDraw2D() override;
    // Scales what follows by (sx, sy) about (cx, cy) in a fresh pass; the
    // clip keeps its place on the screen.
    void BeginScale(float sx, float sy, int cx, int cy) override;
    void EndScale() override;
    // The same inside a 3D pass, starting no new pass. Scale blocks do not
    // nest: there is one saved clip.
    void BeginScaleIn3D(float sx, float sy, int cx, int cy) override;
    void EndScaleIn3D() override;
    void EnableBatch(bool on) override { m_batch = on; }
    // A perspective pass (60 degrees); the caller places its plane.
    void BeginDraw3D() override;
    void Translate3D(float x, float y, float z) override;
    // Ends it and begins a new 2D pass.
    void EndDraw3D() override;
    void BeginRotate(float degrees, int cx, int cy) override;
    void EndRotate() override;

    // Region count 0 and the shared quad index list.
    void ResetRegions();
    // Stores one quad (four corners and texture coordinates) in the region of
    // its texture and colour; a full batch is drawn first to make room.
    void AddRegion(int texture, int colour, GLTvec3D* corners, GLTvertexUV* texCoords);
    void RenderRegions();

    int GetRegionCount() const { return m_regionCount; }
    const TexRegions& GetRegion(int index) const { return m_regions[index]; }
    const std::uint16_t* GetQuadIndices() const { return m_quadIndices; }
    std::int32_t GetDepth() const { return m_depth; }
    bool IsBatchEnabled() const { return m_batch; }

private:
    // A quad in the current colour: batched, or drawn at once.
    void EmitQuad(unsigned texture, GLTvec3D* corners, GLTvertexUV* texCoords, unsigned colour);

    TexRegions m_regions[MAX_REGIONS];
    int m_regionCount;
    std::uint16_t m_quadIndices[INDEX_COUNT];
    std::int32_t m_depth;
    bool m_batch;
};

// Multiplies a perspective projection onto GL's current matrix: fovy in
// degrees, column-major with f / aspect, f, (far + near) / (near - far), -1
// and 2 far near / (near - far).
void PerspectiveMatrix(float fovy, float aspect, float zNear, float zFar);

} // namespace lumora

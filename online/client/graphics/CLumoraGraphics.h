#pragma once

// The client's abstract 2D renderer on the 480 x 320 logical screen (origin
// top-left, right and bottom edges exclusive): clip rectangle, drawing colour
// (ARGB), texture blend and shadow flags, and the drawing interface that
// screens, sprites and fonts call. CLumoraGraphicsGL draws it with GL ES.

#include <cstdint>

namespace lumora {

class CLumoraImage;
class CLumoraMutableImage;

class CLumoraGraphics
{
public:
    // Transform flags: mirror left-right, mirror top-bottom, quarter turn
    // (the region's width runs down the screen).
    static constexpr int FLAG_MIRROR_X = 0x01;
    static constexpr int FLAG_MIRROR_Y = 0x02;
    static constexpr int FLAG_TURN = 0x04;
    // DrawImage anchors.
    static constexpr int ANCHOR_HCENTER = 0x01;
    static constexpr int ANCHOR_VCENTER = 0x02;
    static constexpr int ANCHOR_RIGHT = 0x08;
    static constexpr int ANCHOR_BOTTOM = 0x20;

    CLumoraGraphics();
    virtual ~CLumoraGraphics() {}

    // Clip = (x, y, x + w, y + h) plus the origin, limited to the target
    // image when there is one.
    virtual void SetClip(int x, int y, int w, int h);
    // The whole target image.
    virtual void ResetClip();
    virtual void SaveClip();
    virtual void LoadClip();
    virtual unsigned ToNativeColor(unsigned colour) = 0;
    virtual unsigned ToRGB24Color(unsigned colour) = 0;
    virtual void SetPixel(int x, int y, unsigned colour) = 0;
    // The region (sx, sy, w, h) of the image with transform 0..7 at (dx, dy),
    // clipped so that its visible part stays in place.
    virtual void DrawRegion(CLumoraImage* image, int sx, int sy, int w, int h, int transform, int dx, int dy,
                            int palette);
    // The whole image at an anchored point.
    virtual void DrawImage(CLumoraImage* image, int x, int y, int anchor);
    virtual void DrawRegion_NoClip_NoTranslat(CLumoraImage* image, int sx, int sy, int w, int h, int transform,
                                              int dx, int dy, int palette) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void DrawArc(int x, int y, int w, int h) = 0;
    // Origin, clipping, then DrawLine_NoClip_NoTranslat.
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawCircle(int x, int y, int radius) = 0;
    virtual void FillCircle(int x, int y, int radius) = 0;
    virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) = 0;
    virtual void BeginDraw2D(int, int) {}
    virtual void EndDraw2D() {}
    virtual void BeginScale(float, float, int, int) {}
    virtual void EndScale() {}
    virtual void BeginScaleIn3D(float, float, int, int) {}
    virtual void EndScaleIn3D() {}
    virtual void EnableBatch(bool) {}
    virtual void BeginDraw3D() {}
    virtual void EndDraw3D() {}
    // Between BeginDraw3D and EndDraw3D: moves the drawing plane.
    virtual void Translate3D(float, float, float) {}
    virtual void BeginRotate(float, int, int) {}
    virtual void EndRotate() {}

    void SetARGBColor(unsigned colour) { m_colour = colour; }
    // Replaces the RGB bits and keeps the alpha byte.
    void SetColor(unsigned rgb) { m_colour = (m_colour & 0xFF000000u) | (rgb & 0x00FFFFFFu); }
    // Replaces the alpha byte and keeps the RGB bits.
    void SetOpacity(unsigned alpha) { m_colour = (m_colour & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24); }
    unsigned GetColor() const { return m_colour; }
    void EnableTextureBlend(bool on) { m_textureBlend = on; }
    bool IsTextureBlendEnabled() const { return m_textureBlend; }
    void EnableShadow(bool on) { m_shadow = on; }
    bool IsShadowEnabled() const { return m_shadow; }

    int GetClipX() const { return m_clipLeft - m_originX; }
    int GetClipY() const { return m_clipTop - m_originY; }
    int GetClipHeight() const { return m_clipBottom - m_clipTop - m_originY; }
    int GetClipLeft() const { return m_clipLeft; }
    int GetClipTop() const { return m_clipTop; }
    int GetClipRight() const { return m_clipRight; }
    int GetClipBottom() const { return m_clipBottom; }
    int ToRawX(int x) const { return x + m_originX; }
    int ToRawY(int y) const { return y + m_originY; }

    // Transform 0..7 as flag bits: {0, 2, 1, 3, 6, 4, 7, 5}.
    static int TransformToFlag(int transform);

    CLumoraMutableImage* GetImage() const { return m_target; }
    // Draws into the image from now on: clip reset to it, origin (0, 0).
    void SetImage(CLumoraMutableImage* image);

    CLumoraGraphics(const CLumoraGraphics&) = delete;
    CLumoraGraphics& operator=(const CLumoraGraphics&) = delete;

protected:
    // Cuts the region to the clip rectangle, moving the source so that the
    // visible part stays in place; false when nothing is left.
    bool ClipRegion(int& sx, int& sy, int& w, int& h, int transform, int& dx, int& dy) const;
    void StoreClip(int left, int top, int right, int bottom);

    std::int16_t m_clipLeft;
    std::int16_t m_clipTop;
    std::int16_t m_clipRight;
    std::int16_t m_clipBottom;
    std::int16_t m_savedLeft;
    std::int16_t m_savedTop;
    std::int16_t m_savedRight;
    std::int16_t m_savedBottom;
    std::int16_t m_originX;
    std::int16_t m_originY;
    float m_scaleX;
    float m_scaleY;
    float m_scaleTranslateX;
    float m_scaleTranslateY;
    std::uint32_t m_colour;
    CLumoraMutableImage* m_target;
    bool m_textureBlend;
    bool m_shadow;
};

// Clips the line {x1, y1, x2, y2} to the rectangle {x, y, w, h} in place;
// 1 when something of it is left, 0 when it is rejected.
int ClipLine(int* rect, int* line);
// The outcode of a point relative to a w x h rectangle at the origin: 1
// above, 2 below, plus 4 right of it, 8 left of it.
int findRegion(int x, int y, int w, int h);

} // namespace lumora

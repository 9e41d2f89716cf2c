#pragma once

#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vuzTypes.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {
class VuzDevice;
namespace video {
class IVideoDriver;
class ITexture;
} // namespace video
namespace scene {
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
} // namespace vuz

class BCTextSceneNode;
class RenderFX;

// The view is shifted by these only on a driver of type 24, which this system
// never creates.
extern float texel_to_pixel_x;
extern float texel_to_pixel_y;

// Set only while the ending's rock draws itself: its sprite quads sample
// nearest with clamped edges, and the painter pulls their texture
// coordinates in by one texel. Lives here, below the rock, because the 2D
// layer is what reads it.
extern bool gRenderingLevelEndRock;

// The game's 2D renderer. Every 2D draw lies inside a pass: a world pass
// (Start2DRender / End2DRender) or a UI pass in design coordinates
// (StartUIRender / EndUIRender). Passes do not nest. Sprite quads are batched
// into the application's text layer and drawn when the pass ends; the
// immediate primitives draw at once, so they end up beneath the batch.
class Graphics
{
public:
    // The batch node every pass binds, made by the application at start-up.
    static constexpr const char* BATCH_LAYER_NAME = "TEXT_NODE_LAYER_00";

    // Takes device and driver from Root; both must exist.
    Graphics();
    virtual ~Graphics();

    // Points the scene manager's camera for 2D use, making one when there is
    // no active camera.
    virtual void ResetVuzSceneManagerCamera();

    // The world point (x, -y) lands on the centre of the view. Without an
    // active camera nothing changes.
    void Start2DRender(float x, float y);
    // Flushes the batch and ends the pass.
    void End2DRender();
    // Forgets the pass's batch node without drawing it (its meshes are
    // going away).
    void Forget2DRender();
    // A world pass at the origin with world scale 1, in design coordinates.
    void StartUIRender();
    // Ends a UI pass and restores the world scale and zoom.
    void EndUIRender();
    // Draws and empties the batch node when it batches between flushes.
    void Flush2DCache();
    // The application's batch layer, kept (with a reference) once found;
    // null while the scene has none.
    BCTextSceneNode* BatchLayer();

    // The distance at which one design pixel is one view unit for the
    // camera's FOV; null means the device's scene manager. 0 without a camera.
    float GetFocalLength(vuz::scene::ISceneManager* smgr);

    // 1.0 during a UI pass.
    float GetWorldScale();
    void ResetWorldScale();
    // Half a zoom step in or out; false when the zoom is held at its end.
    bool Zoom(bool zoomIn);
    // Steps the world scale by 1/48 toward the scale that shows the span; the
    // first and third arguments are not used.
    bool ZoomBungee(float unused1, float span, float unused3, float maxSpan);
    float GetMinWorldScale();
    // The scale that fits a sprite's design height into the design screen.
    static float GetDimScale(const vuz::core::dimension2d<int>& designSize);

    // One textured quad (vertices 0 to 3 clockwise from the top left) in
    // world or design coordinates by the pass. The vertices are converted to
    // view space in place.
    void RenderQuadPerspective(vuz::video::S3DVertex* vertices, vuz::video::ITexture* texture, const RenderFX* fx,
                               bool depth);
    // Whether a rectangle of the pass's coordinates meets the visible
    // rectangle; touching edges are outside.
    bool IsRectInScreen(vuz::core::rect<float>& r);
    // An indexed triangle list with the driver's current material; the
    // material argument is not used.
    void Render2DVertex(vuz::video::S3DVertex* vertices, int vertexCount, vuz::u16* indices, int triangleCount,
                        vuz::video::SMaterial& material);

    // Untextured rectangles in design coordinates, whatever the pass, drawn at once.
    void Fill2DRect(vuz::core::rect<int> r, vuz::video::SColor color, float z, bool depth);
    void Fill2DRect(vuz::core::rect<int> r, vuz::video::SColor topLeft, vuz::video::SColor topRight,
                    vuz::video::SColor bottomLeft, vuz::video::SColor bottomRight, float z, bool depth);
    // A line in the pass's coordinates; the batch is flushed after it.
    void DrawLine(const vuz::core::position2d<int>& a, const vuz::core::position2d<int>& b,
                  vuz::video::SColor color);

    // Textured rectangles drawn at once. RenderQuad takes x relative to the
    // view centre; the others take design coordinates.
    void RenderQuad(vuz::core::rect<int>& r, vuz::video::SMaterial& material);
    void DrawEffect(vuz::core::rect<int>& r, vuz::video::SMaterial& material, bool flipV);
    // -1 for width or height takes the texture's own.
    void DrawImage(vuz::video::ITexture* texture, const vuz::core::position2d<int>& pos, int width, int height,
                   bool flipV);
    void Drawfire(vuz::core::rect<int>& r, vuz::video::ITexture* texture1, vuz::video::ITexture* texture2, float t);

    // Culling rectangle of the pass.
    vuz::core::rect<vuz::s32> mViewRect;
    vuz::core::rect<vuz::s32> mScreenRect;
    vuz::scene::ICameraSceneNode* mCamera;
    vuz::VuzDevice* mVuzDevice;
    vuz::video::IVideoDriver* mVideoDriver;
    // Written from outside as well (the level around its on-screen pad).
    bool mUIMode;
    // Values of mMaterialMode: keep the quad material, rebuild it per quad, or
    // only swap its texture.
    static constexpr vuz::s32 MATERIAL_MODE_KEEP = 0;
    static constexpr vuz::s32 MATERIAL_MODE_REBUILD = 1;
    static constexpr vuz::s32 MATERIAL_MODE_SWAP_TEXTURE = 2;
    // 1 rebuild the quad material per quad, 2 only swap its texture, else keep it.
    vuz::s32 mMaterialMode;
    bool mDirectDraw;
    // Quads go to mCacheNode instead of the driver.
    bool mCacheEnabled;
    BCTextSceneNode* mCacheNode;
    // The material of the quads; other code copies it.
    vuz::video::SMaterial mMaterial;
    vuz::u16 mQuadIndices[6];
    float mFocalLength;
    float mSavedWorldScale;
    float mSavedZoom;
    // 32 to 48.
    float mZoom;
    float mWorldScale;

private:
    // The scene manager's active camera, kept once found.
    vuz::scene::ICameraSceneNode* Camera(vuz::scene::ISceneManager* smgr);
    void SetViewRect(float x, float y);
    void SetViewTransform(float x, float y);
    void PrepareQuadMaterial(vuz::video::ITexture* texture, bool depth);
    void DrawRectVertices(const float xs[2], vuz::core::rect<int>& r, vuz::video::SColor color, bool flipV,
                          vuz::video::SMaterial& material);

    BCTextSceneNode* mBatchLayer;
};

// The device held by Root.
vuz::VuzDevice* GetVuzDevice();

#pragma once

#include "core/SColor.h"
#include "core/rect.h"
#include "core/vuzTypes.h"

namespace vuz {
class VuzDevice;
namespace video {
class IVideoDriver;
} // namespace video
namespace scene {
class ICameraSceneNode;
} // namespace scene
} // namespace vuz

class BCTextSceneNode;

// The view is shifted by these only on a driver of type 24, which this system
// never creates.
extern float texel_to_pixel_x;
extern float texel_to_pixel_y;

// The game's 2D renderer. Every 2D draw lies inside a pass: a world pass
// (Start2DRender / End2DRender) or a UI pass in design coordinates
// (StartUIRender / EndUIRender). Passes do not nest.
class Graphics
{
public:
    // Takes device and driver from Root; both must exist.
    Graphics();
    virtual ~Graphics();

    // Points the scene manager's camera for 2D use.
    virtual void ResetVuzSceneManagerCamera();

    // The world point (x, -y) lands on the centre of the view.
    void Start2DRender(float x, float y);
    // Flushes the batch and ends the pass.
    void End2DRender();
    // A world pass at the origin with world scale 1, in design coordinates.
    void StartUIRender();
    // Ends a UI pass and restores the world scale and zoom.
    void EndUIRender();
    // Draws and empties the batch node when it batches between flushes.
    void Flush2DCache();

    // 1.0 during a UI pass.
    float GetWorldScale();
    void ResetWorldScale();

    // An untextured rectangle in design coordinates, drawn at once.
    void Fill2DRect(vuz::core::rect<int> r, vuz::video::SColor color, float z, bool depth);

    // Culling rectangle of the pass.
    vuz::core::rect<vuz::s32> mViewRect;
    vuz::core::rect<vuz::s32> mScreenRect;
    vuz::scene::ICameraSceneNode* mCamera;
    vuz::VuzDevice* mVuzDevice;
    vuz::video::IVideoDriver* mVideoDriver;
    // Written from outside as well (the level around its on-screen pad).
    bool mUIMode;
    // 1 rebuild the quad material per quad, 2 only swap its texture, else keep it.
    vuz::s32 mMaterialMode;
    bool mDirectDraw;
    // Quads go to mCacheNode instead of the driver.
    bool mCacheEnabled;
    BCTextSceneNode* mCacheNode;
    vuz::u16 mQuadIndices[6];
    float mFocalLength;
    float mSavedWorldScale;
    float mSavedZoom;
    // 32 to 48.
    float mZoom;
    float mWorldScale;
};

// The device held by Root.
vuz::VuzDevice* GetVuzDevice();

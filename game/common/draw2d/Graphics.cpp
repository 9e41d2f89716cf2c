#include "common/draw2d/Graphics.h"

#include "common/base/GameAssert.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "device/VuzDevice.h"
#include "nodes/BCTextSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

float texel_to_pixel_x = 0.5f;
float texel_to_pixel_y = 0.5f;

namespace {
const float DEFAULT_WORLD_SCALE = 1.0f;
const float DEFAULT_ZOOM = 48.0f;
const vuz::s32 MATERIAL_MODE_REBUILD = 1;

vuz::scene::ICameraSceneNode* ActiveCamera(vuz::VuzDevice* device)
{
    vuz::scene::ISceneManager* manager = device->getSceneManager();
    return manager ? manager->getActiveCamera() : nullptr;
}
} // namespace

Graphics::Graphics()
    : mViewRect(0, 0, 0, 0), mScreenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), mCamera(nullptr),
      mVuzDevice(Root::GetSingleton()->m_device), mVideoDriver(Root::GetSingleton()->m_driver), mUIMode(false),
      mMaterialMode(MATERIAL_MODE_REBUILD), mDirectDraw(true), mCacheEnabled(false), mCacheNode(nullptr),
      mQuadIndices{0, 1, 3, 3, 1, 2}, mFocalLength(0.0f), mSavedWorldScale(DEFAULT_WORLD_SCALE),
      mSavedZoom(DEFAULT_ZOOM), mZoom(DEFAULT_ZOOM), mWorldScale(DEFAULT_WORLD_SCALE)
{
    GAME_ASSERT(mVuzDevice && mVideoDriver);
    mScreenRect = vuz::core::rect<vuz::s32>(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    ResetVuzSceneManagerCamera();
    mVideoDriver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, false);
    if (mVideoDriver->getDriverType() == vuz::video::EDT_DIRECT3D9) {
        texel_to_pixel_x = 0.5f;
        texel_to_pixel_y = 0.5f;
    }
    mWorldScale = DEFAULT_WORLD_SCALE;
    mSavedWorldScale = DEFAULT_WORLD_SCALE;
    mZoom = DEFAULT_ZOOM;
    mSavedZoom = DEFAULT_ZOOM;
}

Graphics::~Graphics()
{
}

// The scene graph has no camera node type yet: there is no camera to point
// and none can be created.
void Graphics::ResetVuzSceneManagerCamera()
{
}

void Graphics::Start2DRender(float, float)
{
    if (!mCamera)
        mCamera = ActiveCamera(mVuzDevice);
    // A pass is set up through the camera. There is none until camera nodes
    // exist, and without one the settings of the previous pass stay.
}

void Graphics::End2DRender()
{
    Flush2DCache();
    mUIMode = false;
    mCacheNode = nullptr;
    mCacheEnabled = false;
}

void Graphics::StartUIRender()
{
    mSavedWorldScale = mWorldScale;
    mSavedZoom = mZoom;
    ResetWorldScale();
    Start2DRender(0.0f, 0.0f);
    mUIMode = true;
}

void Graphics::EndUIRender()
{
    End2DRender();
    mWorldScale = mSavedWorldScale;
    mZoom = mSavedZoom;
}

void Graphics::Flush2DCache()
{
    // A node in another cache mode keeps its quads: that is how backgrounds
    // are baked once and drawn later by their nodes.
    if (!mCacheEnabled || !mCacheNode || mCacheNode->GetCacheMode() != BCTextSceneNode::CACHE_MODE_BATCH)
        return;
    mCacheNode->renderIMM();
    mCacheNode->ClearMeshBuffers();
}

float Graphics::GetWorldScale()
{
    return mUIMode ? DEFAULT_WORLD_SCALE : mWorldScale;
}

void Graphics::ResetWorldScale()
{
    mWorldScale = DEFAULT_WORLD_SCALE;
    mZoom = DEFAULT_ZOOM;
}

// Drawing needs the 2D material types and the driver's primitive lists,
// which do not exist yet: nothing is drawn.
void Graphics::Fill2DRect(vuz::core::rect<int>, vuz::video::SColor, float, bool)
{
}

vuz::VuzDevice* GetVuzDevice()
{
    return Root::GetSingleton()->m_device;
}

/*
 * Runs the 2D passes and draws within them. Start2DRender sets up the camera, the view rectangle
 * and the view transform and finds the batch layer; quads are then gathered in that layer until
 * End2DRender flushes them. StartUIRender and EndUIRender wrap such a pass at the default zoom,
 * with quads measured from the top-left corner of the screen. Rectangles, lines, images and fire
 * skip the batch and go to the driver at once, so the moment of the flush decides how they stack
 * with quads. The calls share the mode flags, the zoom and one material, so starts and ends must
 * come in pairs.
 */
#include "common/draw2d/Graphics.h"

#include "common/base/GameAssert.h"
#include "common/draw2d/RenderFX.h"
#include "common/draw2d/SaturatingMath.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/ITimer.h"
#include "core/vuzMath.h"
#include "device/VuzDevice.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

float texel_to_pixel_x = 0.5f;
float texel_to_pixel_y = 0.5f;
// While set, PrepareQuadMaterial gives quad textures clamped edges and nearest filtering instead
// of linear filtering.
bool gRenderingLevelEndRock = false;

using vuz::s32;
using vuz::s64;
using vuz::u16;
using vuz::u32;
using vuz::core::matrix4;
using vuz::core::vector3df;
using vuz::video::S3DVertex;
using vuz::video::SColor;
using vuz::video::SMaterial;

namespace {
const float DEFAULT_WORLD_SCALE = 1.0f;
// Equals MIN_ZOOM / DEFAULT_ZOOM, 32 / 48. The two must change together, because Zoom stops at the
// one and ZoomBungee aims by the other.
const float MIN_WORLD_SCALE = 0.6666667f;
// Zoom levels; the world scale is the whole zoom over the largest.
const float DEFAULT_ZOOM = 48.0f;
const float MIN_ZOOM = 32.0f;
const float ZOOM_STEP = 0.5f;
// World-scale step of the bungee camera: one whole zoom level.
const float BUNGEE_SCALE_STEP = 0.020833334f;
const double BUNGEE_MIN_SPAN_SHARE = 0.85;
const float BUNGEE_THIRD = 0.3333333f;

const float QUAD_PARAM1 = 0.003921569f; // 1/255
// For corners listed round the outline: triangles 0-1-3 and 3-1-2 share the diagonal from 1 to 3.
// Corners listed row by row need RECT_INDICES instead; with the wrong table the two triangles
// overlap and leave a gap.
const u16 QUAD_INDICES[6] = {0, 1, 3, 3, 1, 2};
// Top-left, top-right, bottom-left, bottom-right corners as two triangles.
const u16 RECT_INDICES[6] = {0, 3, 2, 0, 1, 3};
const u16 LINE_INDICES[2] = {0, 1};

const vector3df CAMERA_POSITION(0.0f, 0.0f, 0.0f);
const vector3df CAMERA_TARGET(0.0f, 0.0f, 100.0f);
const s32 CAMERA_ID = 255;
// 27 degrees, until the first pass.
const float CAMERA_FOV = 0.4712389f;
// What the orthogonal camera of a pass rebuilds its projection from.
const float PASS_FOV = 360.0f;
// The float cosine of a right angle: the view's quarter turn keeps it.
const float QUARTER_TURN_COSINE = -4.371139e-08f;
// The only driver whose view is shifted by half a texel; never created here.
const vuz::video::E_DRIVER_TYPE TEXEL_SHIFT_DRIVER = vuz::video::EDT_DIRECT3D9;

const SColor EFFECT_COLOR(0xFFFFFFFFu);
const SColor WATER_COLOR(0xDDDDDDDDu);
const vector3df FACING_VIEWER(0.0f, 0.0f, 1.0f);

// The two layers of the fire effect: the period of their phase (ms at t = 0,
// less 2000 per unit of t), their texture transform and their colour.
struct FireLayer
{
    float period;
    float param2;
    u32 diffuse;
};
const FireLayer FIRE_LAYERS[2] = {{3000.0f, 67079.0f, 0x7F7F7F7Fu}, {2500.0f, 67073.0f, 0x7FFFFFFFu}};
const float FIRE_PERIOD_PER_T = 2000.0f;
const float FIRE_PHASES = 4.0f;
const float FIRE_REPEATS = 5.0f;
const float FIRE_REPEATS_PER_T = 2.5f;
const float FIRE_HEIGHT = 0.8f;

// Sums of screen coordinates, held to the int range instead of wrapping.
s32 Saturated(s64 value)
{
    return static_cast<s32>(vuz::core::clamp<s64>(value, std::numeric_limits<s32>::min(),
                                                  std::numeric_limits<s32>::max()));
}

float HalfScreenWidth() { return static_cast<float>(SCREEN_WIDTH / 2); }
float HalfScreenHeight() { return static_cast<float>(SCREEN_HEIGHT / 2); }

// The screen orientation as a turn about the view axis.
matrix4 OrientationTurn(vuz::video::E_ORTHO_ORIENTATION orientation)
{
    matrix4 turn;
    const float c = QUARTER_TURN_COSINE;
    switch (orientation) {
    case vuz::video::EOO_90:
        turn[0] = c;
        turn[1] = -1.0f;
        turn[4] = 1.0f;
        turn[5] = c;
        // The elements were written directly, so the hint that this is an identity matrix has to
        // be cleared by hand; otherwise a multiplication that trusts the hint could skip the turn.
        turn.setDefinitelyIdentityMatrix(false);
        break;
    case vuz::video::EOO_MINUS_90:
        turn[0] = c;
        turn[1] = 1.0f;
        turn[4] = -1.0f;
        turn[5] = c;
        turn.setDefinitelyIdentityMatrix(false);
        break;
    case vuz::video::EOO_180:
        turn.setRotationDegrees(vector3df(0.0f, 0.0f, 180.0f));
        break;
    default:
        break;
    }
    return turn;
}

// A default material for untextured vertex-coloured shapes.
SMaterial VertexAlphaMaterial()
{
    SMaterial material;
    material.setMaterialType(vuz::video::EMT_TRANS_VERTEX_ALPHA);
    material.setFlag(vuz::video::EMF_LIGHTING, false);
    return material;
}

// A phase that cannot be computed (a zero period) is 0, not NaN.
float FirePhase(u32 realTime, float period)
{
    // The phase runs from 0 up to 4 and starts again: with a period of 3000, 7500 ms gives 2.5 and
    // 13500 ms gives 4.5, which wraps to 0.5. Dividing by a zero period gives infinity or NaN, and
    // fmod turns either into NaN.
    const float phase = std::fmod(static_cast<float>(realTime) / period, FIRE_PHASES);
    return std::isfinite(phase) ? phase : 0.0f;
}
} // namespace

Graphics::Graphics()
    : mViewRect(0, 0, 0, 0), mScreenRect(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), mCamera(nullptr),
      mVuzDevice(Root::GetSingleton()->m_device), mVideoDriver(Root::GetSingleton()->m_driver), mUIMode(false),
      mMaterialMode(MATERIAL_MODE_REBUILD), mDirectDraw(true), mCacheEnabled(false), mCacheNode(nullptr),
      mQuadIndices{0, 1, 3, 3, 1, 2}, mFocalLength(0.0f), mSavedWorldScale(DEFAULT_WORLD_SCALE),
      mSavedZoom(DEFAULT_ZOOM), mZoom(DEFAULT_ZOOM), mWorldScale(DEFAULT_WORLD_SCALE), mBatchLayer(nullptr)
{
    // Root must hold the device and the driver before a Graphics is built: both pointers are
    // copied once here, and the methods below use them without checking again.
    GAME_ASSERT(mVuzDevice && mVideoDriver);
    ResetVuzSceneManagerCamera();
    mVideoDriver->setOption(vuz::video::OPTION_TEXTURE_MIPMAPS, false);
    if (mVideoDriver->getDriverType() == TEXEL_SHIFT_DRIVER) {
        texel_to_pixel_x = 0.5f;
        texel_to_pixel_y = 0.5f;
    }
}

Graphics::~Graphics()
{
    // Gives back the reference that BatchLayer took with grab.
    if (mBatchLayer)
        mBatchLayer->drop();
}

void Graphics::ResetVuzSceneManagerCamera()
{
    vuz::scene::ISceneManager* manager = mVuzDevice->getSceneManager();
    if (!manager)
        return;
    vuz::scene::ICameraSceneNode* camera = manager->getActiveCamera();
    if (camera) {
        camera->setPosition(CAMERA_POSITION);
        camera->setTarget(CAMERA_TARGET);
    } else {
        camera = manager->addCameraSceneNode(nullptr, CAMERA_POSITION, CAMERA_TARGET, CAMERA_ID);
        manager->setActiveCamera(camera);
    }
    if (camera)
        camera->setFOV(CAMERA_FOV);
}

vuz::scene::ICameraSceneNode* Graphics::Camera(vuz::scene::ISceneManager* smgr)
{
    // The lookup runs only while mCamera is null. Once it is set, a camera that becomes active
    // later is not picked up here.
    if (!mCamera && smgr)
        mCamera = smgr->getActiveCamera();
    return mCamera;
}

BCTextSceneNode* Graphics::BatchLayer()
{
    if (mBatchLayer)
        return mBatchLayer;
    vuz::scene::ISceneManager* manager = mVuzDevice->getSceneManager();
    vuz::scene::ISceneNode* node = manager ? manager->getSceneNodeFromName(BATCH_LAYER_NAME) : nullptr;
    // The type is checked before the cast because a name alone does not prove what the node is. A
    // failed lookup is not remembered, so a layer added to the scene later is found by the next
    // pass.
    if (!node || node->getType() != BCTextSceneNode::SCENE_NODE_ID)
        return nullptr;
    // Held so that a layer taken out of the scene cannot leave a dangling pointer here.
    mBatchLayer = static_cast<BCTextSceneNode*>(node);
    mBatchLayer->grab();
    return mBatchLayer;
}

float Graphics::GetFocalLength(vuz::scene::ISceneManager* smgr)
{
    if (!smgr)
        smgr = mVuzDevice->getSceneManager();
    vuz::scene::ICameraSceneNode* camera = Camera(smgr);
    if (!camera)
        return 0.0f;
    const double halfHeight = SCREEN_HEIGHT / 2;
    // This is the distance at which the screen's half height fills half the field of view. For a
    // screen 600 high and 27 degrees it is 300 / tan(13.5 degrees), about 1250.
    mFocalLength = static_cast<float>(halfHeight / std::tan(static_cast<double>(camera->getFOV()) / 2.0));
    return mFocalLength;
}

void Graphics::Start2DRender(float x, float y)
{
    vuz::scene::ISceneManager* manager = mVuzDevice->getSceneManager();
    vuz::scene::ICameraSceneNode* camera = Camera(manager);
    if (!camera)
        return;
    // Has to come before SetViewTransform, which puts mFocalLength into the view's z translation.
    GetFocalLength(manager);
    SetViewRect(x, y);

    camera->setPosition(CAMERA_POSITION);
    camera->setTarget(CAMERA_TARGET);
    // P only switches the camera to orthogonal: the FOV rebuilds the projection.
    const vuz::core::dimension2d<s32>& target = mVideoDriver->getCurrentRenderTargetSize();
    matrix4 projection(matrix4::EM4CONST_NOTHING);
    projection[0] = 2.0f / static_cast<float>(target.Width);
    projection[5] = 2.0f / static_cast<float>(target.Height);
    projection[10] = 0.5f;
    projection[14] = 0.5f;
    projection[15] = 1.0f;
    camera->setProjectionMatrix(projection, true);
    camera->setFOV(PASS_FOV);
    camera->OnRegisterSceneNode();
    camera->render(nullptr);

    // Follows the camera's own render so that this view and world transform are the ones left in
    // the driver for the pass.
    SetViewTransform(x, y);

    mUIMode = false;
    mMaterialMode = MATERIAL_MODE_REBUILD;
    mDirectDraw = true;
    mCacheEnabled = true;
    // Without a layer this stays null, and RenderQuadPerspective draws its quads one by one, since
    // mDirectDraw is on.
    mCacheNode = BatchLayer();
    if (mCacheNode) {
        // Quads are appended in the pass's own coordinates, so the layer has to sit at the origin
        // or it would shift them all.
        mCacheNode->setPosition(vector3df(0.0f, 0.0f, 0.0f));
        mCacheNode->updateAbsolutePosition(false);
    }
}

// The design screen grown by the world scale; the horizontal margin comes
// from the height and the vertical one from the width.
void Graphics::SetViewRect(float x, float y)
{
    // k is the share by which the visible area outgrows the screen: 0 at scale 1 and 0.5 at scale
    // 2/3. On an 800 x 600 screen at 2/3, eH is 300 and eW is 400, so with the camera at the
    // origin the rectangle runs from -301 to 1101 across and from -401 to 1001 down, one extra
    // pixel included on each side.
    const float k = 1.0f / GetWorldScale() - 1.0f;
    const s64 eH = Truncated(static_cast<float>(mScreenRect.getHeight()) * k);
    const s64 eW = Truncated(static_cast<float>(mScreenRect.getWidth()) * k);
    const s64 a = mScreenRect.LowerRightCorner.X + eH + 1;
    const s64 b = mScreenRect.UpperLeftCorner.X - eH - 1;
    const s64 c = mScreenRect.LowerRightCorner.Y + eW + 1;
    const s64 d = mScreenRect.UpperLeftCorner.Y - eW - 1;
    const s64 cx = Truncated(x);
    // The camera's y is negated because this rectangle's y grows downwards.
    const s64 cy = Truncated(-y);
    // A scale above 1 makes the margins negative and can carry the edges past each other. Taking
    // the minimum and maximum keeps the corners in order for the collision test in IsRectInScreen.
    mViewRect.UpperLeftCorner.X = Saturated(std::min(a, b) + cx);
    mViewRect.LowerRightCorner.X = Saturated(std::max(a, b) + cx);
    mViewRect.UpperLeftCorner.Y = Saturated(std::min(c, d) + cy);
    mViewRect.LowerRightCorner.Y = Saturated(std::max(c, d) + cy);
}

// Scale and centre on the camera point, turn by the screen orientation, then
// the half-texel shift of the one driver that needs it.
void Graphics::SetViewTransform(float x, float y)
{
    const float ws = GetWorldScale();
    matrix4 centre;
    centre[0] = ws;
    centre[5] = ws;
    centre[10] = ws;
    // The offset is cut to a whole number after scaling, so the picture moves in whole steps: x =
    // 33 at scale 0.75 gives -24.75, which becomes -24.
    centre[12] = static_cast<float>(Truncated(-(x * ws)));
    centre[13] = static_cast<float>(Truncated(-y * ws));
    centre[14] = mFocalLength;
    centre.setDefinitelyIdentityMatrix(false);

    matrix4 shift;
    if (mVideoDriver->getDriverType() == TEXEL_SHIFT_DRIVER)
        shift.setTranslation(vector3df(texel_to_pixel_x, texel_to_pixel_y, 0.0f));

    // The right-hand factor acts first. In another order the camera offset would be added after
    // the turn, and would move the picture along the wrong axis on a turned screen.
    matrix4 view = (shift * OrientationTurn(mVideoDriver->getOrientation3D())) * centre;
    view.setDefinitelyIdentityMatrix(false);
    mVideoDriver->setTransform(vuz::video::ETS_VIEW, view);
    matrix4 world;
    world.setDefinitelyIdentityMatrix(false);
    mVideoDriver->setTransform(vuz::video::ETS_WORLD, world);
}

void Graphics::End2DRender()
{
    // Must come before Forget2DRender, which clears the node and the flag that the flush depends
    // on.
    Flush2DCache();
    mUIMode = false;
    Forget2DRender();
}

void Graphics::Forget2DRender()
{
    // Quads already appended are neither drawn nor removed here; they stay in the layer. Called on
    // its own, this leaves a pass without a flush.
    mCacheNode = nullptr;
    mCacheEnabled = false;
}

void Graphics::StartUIRender()
{
    // Saved before ResetWorldScale overwrites them. There is one slot for each value, so a second
    // StartUIRender before EndUIRender would save the defaults and lose the world's zoom.
    mSavedWorldScale = mWorldScale;
    mSavedZoom = mZoom;
    ResetWorldScale();
    Start2DRender(0.0f, 0.0f);
    // Set last because Start2DRender clears it. From here on quads are measured from the top-left
    // corner.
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
    // Without this the next flush would draw the same quads again.
    mCacheNode->ClearMeshBuffers();
}

float Graphics::GetWorldScale()
{
    // Holds the scale at 1 through a UI pass, even if a zoom call changes mWorldScale meanwhile.
    return mUIMode ? DEFAULT_WORLD_SCALE : mWorldScale;
}

void Graphics::ResetWorldScale()
{
    mWorldScale = DEFAULT_WORLD_SCALE;
    mZoom = DEFAULT_ZOOM;
}

bool Graphics::Zoom(bool zoomIn)
{
    // Zooming in lowers mZoom, and with it the scale. From 48 the first step gives 47.5 and the
    // second 47; both are cut to 47, so the scale is 47 / 48 after either. A step past a limit is
    // undone and returns false with mWorldScale left as it was. ZoomBungee moves mWorldScale
    // without mZoom, so the next successful step here jumps back to mZoom's level.
    mZoom += zoomIn ? -ZOOM_STEP : ZOOM_STEP;
    if (mZoom > DEFAULT_ZOOM) {
        mZoom = DEFAULT_ZOOM;
        return false;
    }
    if (mZoom < MIN_ZOOM) {
        mZoom = MIN_ZOOM;
        return false;
    }
    // Whole zoom levels only: the scale changes every second step.
    mWorldScale = static_cast<float>(static_cast<int>(mZoom)) / DEFAULT_ZOOM;
    return true;
}

bool Graphics::ZoomBungee(float, float span, float, float maxSpan)
{
    const float height = static_cast<float>(mVideoDriver->getScreenSize().Height);
    const float minSpan = static_cast<float>(height * BUNGEE_MIN_SPAN_SHARE);
    // The maximum is applied before the minimum: a maximum below the minimum
    // span would divide by zero or aim below zero, stepping the scale without end.
    span = std::max(std::min(span, maxSpan), minSpan);
    const float farHeight = height / MIN_WORLD_SCALE;
    // Maps the span to a scale: minSpan gives 1 and farHeight gives 2/3. With a height of 600,
    // minSpan is 510 and farHeight is 900; a span of 705 gives 195 / 3 / 585 + 2/3, about 0.778.
    // The divisor is at least farHeight - minSpan, here 390, because span has been raised to
    // minSpan.
    const float target = (farHeight - span) * BUNGEE_THIRD / (span + farHeight - 2.0f * minSpan) + MIN_WORLD_SCALE;
    // Each call moves by one step at most and does not pass the target, so the scale comes to rest
    // instead of swinging about it. From 1 towards 0.778 it stops at 38 / 48, about 0.792, since
    // 37 / 48 would be too low.
    if (mWorldScale < target) {
        const float stepped = mWorldScale + BUNGEE_SCALE_STEP;
        if (stepped <= target)
            mWorldScale = stepped;
    } else if (mWorldScale > target) {
        const float stepped = mWorldScale - BUNGEE_SCALE_STEP;
        if (stepped >= target)
            mWorldScale = stepped;
    }
    return true;
}

float Graphics::GetMinWorldScale()
{
    return MIN_WORLD_SCALE;
}

float Graphics::GetDimScale(const vuz::core::dimension2d<int>& designSize)
{
    // A sprite without a usable design height keeps the design screen's scale.
    if (designSize.Height <= 0)
        return 1.0f;
    return static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(designSize.Height);
}

namespace {

// Every quad's material but its texture: built once per depth setting with
// its key worked out, so that a quad's material only needs its texture part
// of the key again when the text layer compares it with its batches.
SMaterial QuadMaterialWithoutTexture(bool depth)
{
    SMaterial material;
    material.setParam1(QUAD_PARAM1);
    material.setParam2(0.0f);
    material.setConstantAlpha(0.0f);
    material.setParam4(0.0f);
    material.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
    material.setFlag(vuz::video::EMF_LIGHTING, false);
    material.setFlag(vuz::video::EMF_ZBUFFER, depth);
    material.setFlag(vuz::video::EMF_ZWRITE_ENABLE, depth);
    // Either winding has to show: a mirrored quad lists its corners the other way round and would
    // vanish with culling on.
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    // Comes after the settings above, since the key is worked out from them.
    material.refreshSortKey();
    return material;
}

} // namespace

void Graphics::PrepareQuadMaterial(vuz::video::ITexture* texture, bool depth)
{
    static const SMaterial withDepth = QuadMaterialWithoutTexture(true);
    static const SMaterial withoutDepth = QuadMaterialWithoutTexture(false);
    const SMaterial& base = depth ? withDepth : withoutDepth;
    // Quad after quad the material is the same but for its texture, if that:
    // setting the texture keeps the key's other parts, computed once. A
    // material without texture keeps the base's texture part of the key, so
    // it is copied.
    if (texture && mMaterial.getTexture(0) && mMaterial.differsOnlyInTexture(base, 0)) {
        mMaterial.setTexture(0, texture);
    } else {
        // The new texture is held before the old material lets go of its own.
        SMaterial material = base;
        material.setTexture(0, texture);
        mMaterial = material;
    }
    if (texture) {
        // Wrap and filter belong to the texture, not to this quad, so they also apply to other
        // draws that use the same texture.
        if (gRenderingLevelEndRock) {
            texture->setWrapU(vuz::video::ETWRAP_CLAMP_TO_EDGE);
            texture->setWrapV(vuz::video::ETWRAP_CLAMP_TO_EDGE);
            texture->setMinFilter(vuz::video::ETFILTER_NEAREST);
            texture->setMagFilter(vuz::video::ETFILTER_NEAREST);
        } else {
            texture->setMinFilter(vuz::video::ETFILTER_LINEAR);
            texture->setMagFilter(vuz::video::ETFILTER_LINEAR);
        }
    }
}

void Graphics::RenderQuadPerspective(S3DVertex* vertices, vuz::video::ITexture* texture, const RenderFX* fx,
                                     bool depth)
{
    if (!vertices)
        return;
    // Any other mode uses mMaterial exactly as it stands, ignoring the texture argument. Swapping
    // the texture keeps the remaining settings, so depth then has no effect on the material.
    switch (mMaterialMode) {
    case MATERIAL_MODE_REBUILD:
        PrepareQuadMaterial(texture, depth);
        break;
    case MATERIAL_MODE_SWAP_TEXTURE:
        mMaterial.setTexture(0, texture);
        break;
    default:
        break;
    }

    // A draw without effects of its own shifts no texture coordinates.
    const RenderFX& effects = fx ? *fx : g_rfx;
    for (int i = 0; i < 4; ++i) {
        // The caller's vertices are changed in place, so an array must be filled again before it
        // is passed a second time. In a UI pass on an 800 x 600 screen, (0, 0) becomes (-400,
        // 300); in a world pass only the sign of y changes.
        vuz::core::vector3df& p = vertices[i].Pos;
        if (mUIMode) {
            p.X -= HalfScreenWidth();
            p.Y = HalfScreenHeight() - p.Y;
        } else {
            p.Y = -p.Y;
        }
        vertices[i].TCoords.Y += effects.m_texCoordOffset[i];
    }
    for (int i = 0; i < 6; ++i)
        mQuadIndices[i] = QUAD_INDICES[i];

    // A batched quad is drawn at the next flush, not now. With no layer and mDirectDraw off, the
    // quad is dropped.
    if (mCacheEnabled && mCacheNode) {
        mCacheNode->AppendQuad(mMaterial, vertices, 4, mQuadIndices, 6);
        return;
    }
    if (!mDirectDraw)
        return;
    mMaterial.setConstantAlpha(1.0f);
    mVideoDriver->setMaterial(mMaterial);
    mVideoDriver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, depth);
    Render2DVertex(vertices, 4, mQuadIndices, 2, mMaterial);
}

bool Graphics::IsRectInScreen(vuz::core::rect<float>& r)
{
    // The sums are made in 64 bits and cut to the int range afterwards, so a far-off rectangle
    // cannot wrap round into view. On a screen 800 wide, a world rectangle from -400 to -380
    // becomes 0 to 20. The test uses the view rectangle of the latest Start2DRender.
    s64 left = Truncated(r.UpperLeftCorner.X);
    s64 top = Truncated(r.UpperLeftCorner.Y);
    s64 right = Truncated(r.LowerRightCorner.X);
    s64 bottom = Truncated(r.LowerRightCorner.Y);
    if (!mUIMode) {
        // World rectangles are measured from the view centre.
        left += SCREEN_WIDTH / 2;
        right += SCREEN_WIDTH / 2;
        top += SCREEN_HEIGHT / 2;
        bottom += SCREEN_HEIGHT / 2;
    }
    const vuz::core::rect<s32> screen(Saturated(left), Saturated(top), Saturated(right), Saturated(bottom));
    return mViewRect.isRectCollided(screen);
}

void Graphics::Render2DVertex(S3DVertex* vertices, int vertexCount, u16* indices, int triangleCount, SMaterial&)
{
    // The driver draws with the material it already has, so callers must set theirs first.
    if (!vertices || !indices || vertexCount <= 0 || triangleCount <= 0)
        return;
    mVideoDriver->drawVertexPrimitiveList(vertices, indices, 0, static_cast<u32>(vertexCount),
                                          static_cast<u32>(triangleCount), vuz::video::EVT_STANDARD,
                                          vuz::video::EPT_TRIANGLES, vuz::video::EIT_16BIT, nullptr);
}

void Graphics::Fill2DRect(vuz::core::rect<int> r, SColor color, float z, bool depth)
{
    Fill2DRect(r, color, color, color, color, z, depth);
}

void Graphics::Fill2DRect(vuz::core::rect<int> r, SColor topLeft, SColor topRight, SColor bottomLeft,
                          SColor bottomRight, float z, bool depth)
{
    SMaterial material = VertexAlphaMaterial();
    material.setFlag(vuz::video::EMF_ZBUFFER, depth);
    material.setFlag(vuz::video::EMF_ZWRITE_ENABLE, depth);
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    mVideoDriver->setMaterial(material);
    mVideoDriver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, depth);

    // The corners count from the top-left of the screen in both modes, unlike those of quads and
    // lines, which depend on mUIMode.
    const float left = static_cast<float>(r.UpperLeftCorner.X) - HalfScreenWidth();
    const float right = static_cast<float>(r.LowerRightCorner.X) - HalfScreenWidth();
    const float top = HalfScreenHeight() - static_cast<float>(r.UpperLeftCorner.Y);
    const float bottom = HalfScreenHeight() - static_cast<float>(r.LowerRightCorner.Y);
    S3DVertex vertices[4] = {
        S3DVertex(vector3df(left, top, z), FACING_VIEWER, topLeft, {0.0f, 0.0f}),
        S3DVertex(vector3df(right, top, z), FACING_VIEWER, topRight, {0.0f, 0.0f}),
        S3DVertex(vector3df(left, bottom, z), FACING_VIEWER, bottomLeft, {0.0f, 0.0f}),
        S3DVertex(vector3df(right, bottom, z), FACING_VIEWER, bottomRight, {0.0f, 0.0f}),
    };
    u16 indices[6];
    // Copied because Render2DVertex takes a pointer to non-const indices and the table is const.
    std::copy(RECT_INDICES, RECT_INDICES + 6, indices);
    Render2DVertex(vertices, 4, indices, 2, material);
}

void Graphics::DrawLine(const vuz::core::position2d<int>& a, const vuz::core::position2d<int>& b, SColor color)
{
    const SMaterial material = VertexAlphaMaterial();
    mVideoDriver->setMaterial(material);

    // On an 800 x 600 screen, (10, 20) becomes (-390, 280) in a UI pass and (10, -20) in a world
    // pass.
    const float ox = mUIMode ? HalfScreenWidth() : 0.0f;
    const float oy = mUIMode ? HalfScreenHeight() : 0.0f;
    const S3DVertex vertices[2] = {
        S3DVertex(vector3df(static_cast<float>(a.X) - ox, oy - static_cast<float>(a.Y), 0.0f), FACING_VIEWER, color,
                  {0.0f, 0.0f}),
        S3DVertex(vector3df(static_cast<float>(b.X) - ox, oy - static_cast<float>(b.Y), 0.0f), FACING_VIEWER, color,
                  {0.0f, 0.0f}),
    };
    mVideoDriver->drawVertexPrimitiveList(vertices, LINE_INDICES, 0, 2, 1, vuz::video::EVT_STANDARD,
                                          vuz::video::EPT_LINES, vuz::video::EIT_16BIT, nullptr);
    // The line has already gone to the driver, so quads batched before it are drawn after it.
    Flush2DCache();
}

// A textured rectangle drawn at once in the caller's material; y is flipped
// about the middle of the design screen, x is taken as given.
void Graphics::DrawRectVertices(const float xs[2], vuz::core::rect<int>& r, SColor color, bool flipV,
                                SMaterial& material)
{
    // These flags stay changed in the caller's material after the call.
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    material.setFlag(vuz::video::EMF_FRONT_FACE_CULLING, false);
    material.setFlag(vuz::video::EMF_ZBUFFER, false);
    mVideoDriver->setMaterial(material);
    mVideoDriver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, false);

    const float top = HalfScreenHeight() - static_cast<float>(r.UpperLeftCorner.Y);
    const float bottom = HalfScreenHeight() - static_cast<float>(r.LowerRightCorner.Y);
    const float vTop = flipV ? 1.0f : 0.0f;
    const float vBottom = flipV ? 0.0f : 1.0f;
    S3DVertex vertices[4] = {
        S3DVertex(vector3df(xs[0], top, 0.0f), FACING_VIEWER, color, {0.0f, vTop}),
        S3DVertex(vector3df(xs[1], top, 0.0f), FACING_VIEWER, color, {1.0f, vTop}),
        S3DVertex(vector3df(xs[0], bottom, 0.0f), FACING_VIEWER, color, {0.0f, vBottom}),
        S3DVertex(vector3df(xs[1], bottom, 0.0f), FACING_VIEWER, color, {1.0f, vBottom}),
    };
    u16 indices[6];
    std::copy(RECT_INDICES, RECT_INDICES + 6, indices);
    Render2DVertex(vertices, 4, indices, 2, material);
}

void Graphics::RenderQuad(vuz::core::rect<int>& r, SMaterial& material)
{
    // x goes through unshifted, so the caller must measure it from the middle of the screen, while
    // y still counts from the top. DrawEffect takes both from the top-left corner.
    const float xs[2] = {static_cast<float>(r.UpperLeftCorner.X), static_cast<float>(r.LowerRightCorner.X)};
    DrawRectVertices(xs, r, WATER_COLOR, false, material);
}

void Graphics::DrawEffect(vuz::core::rect<int>& r, SMaterial& material, bool flipV)
{
    const float xs[2] = {static_cast<float>(r.UpperLeftCorner.X) - HalfScreenWidth(),
                         static_cast<float>(r.LowerRightCorner.X) - HalfScreenWidth()};
    DrawRectVertices(xs, r, EFFECT_COLOR, flipV, material);
}

void Graphics::DrawImage(vuz::video::ITexture* texture, const vuz::core::position2d<int>& pos, int width, int height,
                         bool flipV)
{
    // Without a texture there is neither a size nor a picture.
    if (!texture)
        return;
    const vuz::core::dimension2d<s32>& size = texture->getOriginalSize();
    vuz::core::rect<int> r(pos, size);
    // Only -1 keeps the texture's own size. A 64 x 32 texture at (10, 20) with width 100 and
    // height -1 ends at (110, 52).
    if (width != -1)
        r.LowerRightCorner.X = pos.X + width;
    if (height != -1)
        r.LowerRightCorner.Y = pos.Y + height;
    SMaterial material;
    material.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
    material.setTexture(0, texture);
    DrawEffect(r, material, flipV);
}

void Graphics::Drawfire(vuz::core::rect<int>& r, vuz::video::ITexture* texture1, vuz::video::ITexture* texture2,
                        float t)
{
    SMaterial material;
    material.setTexture(0, texture1);
    material.setTexture(1, texture2);
    // The u coordinate below can reach 5, so the texture has to repeat; clamped, it would smear
    // its last column across the rectangle.
    if (texture1) {
        texture1->setWrapU(vuz::video::ETWRAP_REPEAT);
        texture1->setWrapV(vuz::video::ETWRAP_REPEAT);
    }
    mVideoDriver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, false);

    const float left = static_cast<float>(r.UpperLeftCorner.X) - HalfScreenWidth();
    const float right = static_cast<float>(r.LowerRightCorner.X) - HalfScreenWidth();
    const float top = HalfScreenHeight() - static_cast<float>(r.UpperLeftCorner.Y);
    const float bottom = HalfScreenHeight() - static_cast<float>(r.LowerRightCorner.Y);
    // The picture repeats 5 times across at t = 0 and 2.5 times at t = 1; at t = 2 u reaches 0.
    const float u = FIRE_REPEATS - FIRE_REPEATS_PER_T * t;
    S3DVertex vertices[4] = {
        S3DVertex(vector3df(left, top, 0.0f), FACING_VIEWER, EFFECT_COLOR, {0.0f, 0.0f}),
        S3DVertex(vector3df(right, top, 0.0f), FACING_VIEWER, EFFECT_COLOR, {u, 0.0f}),
        S3DVertex(vector3df(right, bottom, 0.0f), FACING_VIEWER, EFFECT_COLOR, {u, FIRE_HEIGHT}),
        S3DVertex(vector3df(left, bottom, 0.0f), FACING_VIEWER, EFFECT_COLOR, {0.0f, FIRE_HEIGHT}),
    };
    u16 indices[6];
    std::copy(QUAD_INDICES, QUAD_INDICES + 6, indices);

    vuz::ITimer* timer = mVuzDevice->getTimer();
    // Without a timer both phases stay at 0 and the fire is drawn standing still.
    const u32 now = timer ? timer->getRealTime() : 0;
    for (const FireLayer& layer : FIRE_LAYERS) {
        // At t = 1 the periods shrink to 1000 and 500 ms, so the layers run faster. At t = 1.5 the
        // first period is 0, and FirePhase answers 0.
        material.setParam1(FirePhase(now, layer.period - FIRE_PERIOD_PER_T * t));
        material.setParam2(layer.param2);
        material.setDiffuseColor(SColor(layer.diffuse));
        mVideoDriver->setMaterial(material);
        Render2DVertex(vertices, 4, indices, 2, material);
    }
}

vuz::VuzDevice* GetVuzDevice()
{
    // Reads Root rather than a Graphics object's copy, so it does not need a Graphics to exist.
    return Root::GetSingleton()->m_device;
}

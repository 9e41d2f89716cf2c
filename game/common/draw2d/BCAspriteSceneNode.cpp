#include "common/draw2d/BCAspriteSceneNode.h"

#include "common/base/DebugSwitches.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Colors.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "nodes/AutomaticPass.h"
#include "nodes/TVQMaterials.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <climits>

using vuz::u32;
using vuz::core::matrix4;
using vuz::core::vector3df;

namespace {

// The reflection: its top corners (vertices 0 and 1) clear, the bottom faint.
const u32 MIRROR_COLORS[4] = {0x00FFFFFFu, 0x00FFFFFFu, 0x30FFFFFFu, 0x30FFFFFFu};
const u32 MIRROR_OFFSET_COLORS[4] = {0x00FFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu, 0x0FFFFFFFu};

// Graphics set up for painting in node space, and put back afterwards. The
// quads carry the node's material (Graphics would otherwise draw them with
// whatever quad material it last built) and are drawn at once, even inside
// an open 2D pass; no pass's screen rectangle culls them, as the node's
// transformation, not the pass, places them.
class NodeSpacePainting
{
public:
    NodeSpacePainting(Graphics& graphics, const vuz::video::SMaterial& material)
        : G(graphics), Material(graphics.mMaterial), ViewRect(graphics.mViewRect), UIMode(graphics.mUIMode),
          MaterialMode(graphics.mMaterialMode), DirectDraw(graphics.mDirectDraw),
          CacheEnabled(graphics.mCacheEnabled)
    {
        G.mUIMode = false;
        G.mMaterialMode = Graphics::MATERIAL_MODE_KEEP;
        G.mMaterial = material;
        G.mDirectDraw = true;
        G.mCacheEnabled = false;
        G.mViewRect = vuz::core::rect<vuz::s32>(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    }

    ~NodeSpacePainting()
    {
        G.mUIMode = UIMode;
        G.mMaterialMode = MaterialMode;
        G.mMaterial = Material;
        G.mDirectDraw = DirectDraw;
        G.mCacheEnabled = CacheEnabled;
        G.mViewRect = ViewRect;
    }

    NodeSpacePainting(const NodeSpacePainting&) = delete;
    NodeSpacePainting& operator=(const NodeSpacePainting&) = delete;

private:
    Graphics& G;
    const vuz::video::SMaterial Material;
    const vuz::core::rect<vuz::s32> ViewRect;
    const bool UIMode;
    const vuz::s32 MaterialMode;
    const bool DirectDraw;
    const bool CacheEnabled;
};

} // namespace

BCAspriteSceneNode::BCAspriteSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                       vuz::s32 id, const char* spriteFile, const char* textureFile,
                                       const vector3df& position, const vuz::core::quaternion& rotation,
                                       const vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_pAnim2D(new AnimObject2D()),
      m_box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_frame(0), m_mirrorOffset(false), m_animating(false)
{
    m_pAnim2D->LoadSpr(spriteFile);
    SetColors(OPAQUE_WHITE, OPAQUE_WHITE, OPAQUE_WHITE, OPAQUE_WHITE);

    m_material.setFlag(vuz::video::EMF_WIREFRAME, g_bWireMode);
    m_material.setFlag(vuz::video::EMF_LIGHTING, false);
    m_material.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_VERTEX_ALPHA_TRANS));
    vuz::video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    vuz::video::ITexture* texture = driver && textureFile ? driver->getTexture(textureFile) : nullptr;
    m_material.setTexture(0, texture);
    m_pAnim2D->SetImage(texture);
}

BCAspriteSceneNode::~BCAspriteSceneNode() = default;

void BCAspriteSceneNode::SetColors(u32 c0, u32 c1, u32 c2, u32 c3)
{
    m_colors[0] = c0;
    m_colors[1] = c1;
    m_colors[2] = c2;
    m_colors[3] = c3;
}

void BCAspriteSceneNode::SetAnimation(int anim, int loops)
{
    m_animating = loops != 0;
    m_pAnim2D->m_playing = m_animating;
    if (m_animating)
        m_pAnim2D->SetAnimation(anim, loops, true);
}

bool BCAspriteSceneNode::UpdateAnimation(float ms)
{
    m_pAnim2D->Update(ms);
    const bool ended = m_pAnim2D->HasEnded();
    if (ended) {
        m_animating = false;
        m_pAnim2D->m_playing = false;
    }
    return ended;
}

// The painter's y runs down the sprite and is turned up in node space, so
// the frame's top edge lies at -oy and the frame extends below it.
void BCAspriteSceneNode::SetFrame(int frame)
{
    m_frame = frame;
    const float w = static_cast<float>(m_pAnim2D->GetFrameWidth(frame));
    const float h = static_cast<float>(m_pAnim2D->GetFrameHeight(frame));
    const float ox = static_cast<float>(m_pAnim2D->GetFrameOffsetX(frame));
    const float top = -static_cast<float>(m_pAnim2D->GetFrameOffsetY(frame));
    m_box.reset(0.0f, 0.0f, 0.0f);
    m_box.addInternalPoint(vector3df(ox, top, 0.0f));
    m_box.addInternalPoint(vector3df(ox + w, top, 0.0f));
    m_box.addInternalPoint(vector3df(ox + w, top - h, 0.0f));
}

void BCAspriteSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

vuz::video::IVideoDriver* BCAspriteSceneNode::PrepareDraw()
{
    vuz::video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    // Without Graphics the painter draws nothing.
    if (!m_pAnim2D || !driver || !Root::GetSingleton()->m_graphics)
        return nullptr;
    driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, true);
    vuz::video::ITexture* texture = m_material.getTexture(0);
    m_pAnim2D->SetImage(texture);
    if (texture) {
        texture->setMinFilter(vuz::video::ETFILTER_LINEAR);
        texture->setMagFilter(vuz::video::ETFILTER_LINEAR);
    }
    m_material.setParam1(0.0f);
    return driver;
}

void BCAspriteSceneNode::DrawWith(vuz::video::IVideoDriver& driver, const matrix4& world)
{
    m_material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    driver.setMaterial(m_material);
    driver.setTransform(vuz::video::ETS_WORLD, world);
    const NodeSpacePainting painting(*Root::GetSingleton()->m_graphics, m_material);
    if (m_animating) {
        m_pAnim2D->m_pos.set(0.0f, 0.0f, 0.0f);
        m_pAnim2D->Draw();
    } else {
        m_pAnim2D->PaintFrame(m_frame, 0.0f, 0.0f, 0);
    }
}

void BCAspriteSceneNode::render(void*)
{
    vuz::video::IVideoDriver* driver = PrepareDraw();
    if (!driver)
        return;
    m_pAnim2D->GetRenderFX()->SetColors(m_colors[0], m_colors[1], m_colors[2], m_colors[3]);
    DrawWith(*driver, AbsoluteTransformation);
}

// The reflection is taken about the parent's x axis; with the offset, the
// node is first moved down by twice its height, so that it is taken about
// the node's own origin instead.
void BCAspriteSceneNode::renderMirror()
{
    vuz::video::IVideoDriver* driver = PrepareDraw();
    if (!driver)
        return;
    matrix4 mirror;
    mirror.setScale(vector3df(1.0f, -1.0f, 1.0f));
    matrix4 world = mirror * AbsoluteTransformation;
    const u32* colors = MIRROR_COLORS;
    if (m_mirrorOffset) {
        matrix4 down;
        down.setTranslation(vector3df(0.0f, -2.0f * RelativeTranslation.Y / RelativeScale.Y, 0.0f));
        world = world * down;
        colors = MIRROR_OFFSET_COLORS;
    }
    m_pAnim2D->GetRenderFX()->SetColors(colors[0], colors[1], colors[2], colors[3]);
    DrawWith(*driver, world);
}

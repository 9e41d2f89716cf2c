#pragma once

#include "scene/ISceneNode.h"

#include <memory>

class AnimObject2D;

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

// One sprite frame, or one running sprite animation, drawn in the node's
// transformation with a colour per corner; renderMirror draws its fading
// reflection below it. The node's y axis points up, the sprite's down.
class BCAspriteSceneNode : public vuz::scene::ISceneNode
{
public:
    static constexpr vuz::scene::ESCENE_NODE_TYPE SCENE_NODE_ID =
        static_cast<vuz::scene::ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', 's', 'p'));
    static constexpr const char* SceneNodeTypeName = "BCAspriteSceneNode";

    // Loads the sprite without its own textures (a missing sprite is fatal)
    // and paints every module with the driver's texture of that file.
    BCAspriteSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                       const char* spriteFile, const char* textureFile, const vuz::core::vector3df& position,
                       const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale);
    ~BCAspriteSceneNode() override;

    // Corner colours as RenderFX takes them: 0xAARRGGBB, vertex order.
    void SetColors(vuz::u32 c0, vuz::u32 c1, vuz::u32 c2, vuz::u32 c3);
    // Restarts the animation for that many passes (< 0 forever); 0 stops
    // drawing it and shows the frame again, leaving the animation alone.
    void SetAnimation(int anim, int loops);
    // Advances the animation; true once it has ended, which shows the frame again.
    bool UpdateAnimation(float ms);
    // The frame shown when not animating; the bounding box follows it.
    void SetFrame(int frame);
    // renderMirror reflects about the node's own origin rather than about
    // the parent's x axis, with stronger bottom corners.
    void SetMirrorOffset(bool on) { m_mirrorOffset = on; }

    // Registers for the automatic pass while visible.
    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    // The picture upside down, its top corners transparent and its bottom
    // ones faint.
    virtual void renderMirror();

    const vuz::core::aabbox3df& getBoundingBox() const override { return m_box; }
    vuz::video::SMaterial& getMaterial(vuz::u32) override { return m_material; }
    vuz::u32 getMaterialCount() const override { return 1; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }
    // Not copied.
    vuz::scene::ISceneNode* clone() override { return nullptr; }

    AnimObject2D* GetAnim2D() const { return m_pAnim2D.get(); }
    int GetFrame() const { return m_frame; }
    bool IsAnimating() const { return m_animating; }

private:
    // Steps shared by both draws; null when nothing can be drawn.
    vuz::video::IVideoDriver* PrepareDraw();
    void DrawWith(vuz::video::IVideoDriver& driver, const vuz::core::matrix4& world);

    std::unique_ptr<AnimObject2D> m_pAnim2D;
    vuz::video::SMaterial m_material;
    vuz::core::aabbox3df m_box;
    int m_frame;
    bool m_mirrorOffset;
    bool m_animating;
    vuz::u32 m_colors[4];
};

#pragma once

#include "core/position2d.h"
#include "scene/ISceneNode.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

class IBeltAnimation;
class IFrameClock;

namespace vuz {
namespace scene {
template <class T>
class CMeshBuffer;
} // namespace scene
} // namespace vuz

// The shape of a belt, as its owners read it from their scripts. Lengths in
// pixels.
struct BeltProperty_t
{
    // Flat slices along the belt.
    vuz::s32 sliceNum;
    // Slices of each half-cylinder end; 0 gives no rolls.
    vuz::s32 cylinderSlice;
    // How far the left and right edges move in X per pixel of length.
    vuz::f32 leftIncline;
    vuz::f32 rightIncline;
    vuz::f32 cylinderRadius;
    // Across the belt.
    vuz::f32 beltWidth;
    // Along the belt: one repeat of the texture.
    vuz::f32 sliceHeight;
};

// A conveyor belt or escalator drawn as one textured strip of slices, with a
// half-cylinder roll at each end when asked. The texture scrolls along the
// belt timed by the frame clock, or shows the current module of an animated
// sprite. Game position (x, y) is vertex position (x, -y); the vertices are
// drawn as they are, under the driver's current world transformation.
class CConveyBeltSceneNode : public vuz::scene::ISceneNode
{
public:
    static constexpr const char* SceneNodeTypeName = "ConveyBeltSceneNode";
    // Scroll speed until SetSpeed, in pixels per second.
    static constexpr vuz::f32 DEFAULT_SPEED = 50.0f;
    // 16-bit indices address this many quads of four vertices.
    static constexpr vuz::s32 MAX_QUADS = 16384;

    // The clock and the shape are borrowed; the shape is copied. A shape that
    // cannot be built (no slices, negative counts, a width or slice height
    // below one pixel, too many quads, a negative or non-finite length) is
    // logged and gives an empty belt that draws nothing.
    CConveyBeltSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                         const IFrameClock* timer, const BeltProperty_t* property,
                         const vuz::core::position2d<vuz::s32>& position, vuz::s32 angle);

    // Pixels per second along the belt; a negative speed runs backwards. A
    // non-finite speed is refused and the old one kept.
    void SetSpeed(vuz::f32 speed);
    // The texture of the drawn mesh (not of getMaterial).
    void SetTexture(vuz::video::ITexture* texture);
    // Borrowed. Set: every quad shows the animation's current module and the
    // belt takes its texture. Null: scrolls again from the last coordinates.
    void SetAnimation(const IBeltAnimation* animation);

    // Far-left and far-right corner of the last flat slice, then near-left
    // and near-right of the first; all zero without flat slices.
    const vuz::video::S3DVertex* GetShapeVertices() const { return m_shape; }

    // Moves the vertices so that the belt's anchor sits at game position (x, y)
    // at depth z. Without keepAxis the belt is then mirrored about the
    // diagonal through the anchor, turning a belt along Y into one along X.
    virtual void setPosition(vuz::f32 x, vuz::f32 y, vuz::f32 z, bool keepAxis);
    virtual void setPosition(const vuz::core::vector3df& position, bool keepAxis);
    // Alone, these record the position without moving the vertices.
    using ISceneNode::setPosition;

    void OnRegisterSceneNode() override;
    // Advances the texture and draws the mesh; userData is not used.
    void render(void* userData) override;

    // Fixed: the node is drawn by its owner, never culled.
    const vuz::core::aabbox3df& getBoundingBox() const override { return m_box; }
    // Changing it changes nothing drawn: the mesh has its own copy.
    vuz::video::SMaterial& getMaterial(vuz::u32) override { return m_material; }
    vuz::u32 getMaterialCount() const override { return 1; }

    vuz::f32 GetSpeed() const { return m_speed; }
    vuz::f32 GetCylinderRadius() const { return m_cylinderRadius; }
    // The drawn mesh, null when it has no buffer.
    const vuz::scene::IMeshBuffer* GetMeshBuffer() const { return m_mesh.getMeshBuffer(0); }

private:
    typedef vuz::scene::CMeshBuffer<vuz::video::S3DVertex> Buffer;

    static bool IsBuildable(const BeltProperty_t* property);
    void BuildMesh(Buffer& buffer) const;
    void BuildFlatStrip(vuz::video::S3DVertex* vertices) const;
    void BuildRolls(vuz::video::S3DVertex* vertices) const;
    void CopyShape();
    Buffer* GetBuffer() const;
    void ShowAnimationModule(Buffer& buffer) const;
    void Scroll(Buffer& buffer) const;

    vuz::core::aabbox3df m_box;
    vuz::video::S3DVertex m_shape[4];
    vuz::video::SMaterial m_material;
    vuz::scene::SMesh m_mesh;
    vuz::f32 m_speed;
    // Truncated from the shape.
    vuz::s32 m_sliceHeight;
    vuz::s32 m_beltWidth;
    const IFrameClock* m_timer;
    // Both 0 when the shape was refused.
    vuz::s32 m_sliceNum;
    vuz::s32 m_cylinderSlice;
    vuz::f32 m_leftIncline;
    vuz::f32 m_rightIncline;
    vuz::f32 m_cylinderRadius;
    const IBeltAnimation* m_animation;
};

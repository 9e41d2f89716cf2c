/*
 * Keeps a textured quad, shaded from top to bottom, turned towards the active camera. Registration
 * queues the node with non-null user data; render then works out the four corners in world space
 * from the camera, the size and the node's own rotation, and draws them. The corner order (lower
 * right, upper right, upper left, lower left) is shared by the texture coordinates, the shades,
 * the offsets and the indices, so a change to one must be carried through all of them.
 */
#include "scene/nodes/CBillboardSceneNode.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
const core::vector3df TEXTURE_COORDS[4] = {{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                                           {0.0f, 1.0f, 0.0f}};

// The offset turned by a unit quaternion.
core::vector3df rotated(const core::quaternion& q, const core::vector3df& o)
{
    // Rotates without building a matrix: with a as the vector part, the result is o + 2W(a x o) +
    // 2a x (a x o). A quarter turn about Z has a = (0, 0, 0.707) and W = 0.707, and takes (1, 0,
    // 0) to (0, 1, 0).
    const core::vector3df axis(q.X, q.Y, q.Z);
    const core::vector3df t = axis.crossProduct(o);
    return o + t * (2.0f * q.W) + axis.crossProduct(t) * 2.0f;
}

// Takes its argument by value because normalize changes the vector in place; the caller's vector
// stays as it was.
core::vector3df normalized(core::vector3df v)
{
    return v.normalize();
}
} // namespace

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
                                         video::SColor colorTop, video::SColor colorBottom)
    : IBillboardSceneNode(id, position), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    // The positions stay at the origin until render first runs with a driver and a camera, so
    // getCorners returns zeros before that.
    for (video::S3DVertex& corner : Vertices) {
        corner.Pos.set(0.0f, 0.0f, 0.0f);
        corner.Normal.set(0.0f, 0.0f, 0.0f);
        corner.TCoords.set(0.0f, 0.0f);
    }
    setSize(size);

    // Clockwise as the camera sees the corners, the driver's front face:
    // in the order 0, 1, 2 a camera-facing billboard would be culled.
    const u16 indices[6] = {0, 2, 1, 0, 3, 2};
    for (u32 i = 0; i < 6; ++i)
        Indices[i] = indices[i];
    for (u32 i = 0; i < 4; ++i)
        Vertices[i].TCoords.set(TEXTURE_COORDS[i].X, TEXTURE_COORDS[i].Y);
    setColor(colorTop, colorBottom);
}

// The box follows the size as passed: a zero from a caller counts as 0, while
// the node's own size (attribute reading) counts as corrected.
void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
    Size = size;
    if (Size.Width == 0.0f)
        Size.Width = 1.0f;
    if (Size.Height == 0.0f)
        Size.Height = 1.0f;
    // When attribute reading passes Size itself, the parameter refers to the member corrected
    // above. A caller's 0 by 6 gives an extent of 1, while the corrected 1 by 6 gives 7/6.
    const f32 extent = (size.Width + size.Height) / 6.0f;
    Box.MinEdge.set(-extent, -extent, -extent);
    Box.MaxEdge.set(extent, extent, extent);
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
    setColor(overallColor, overallColor);
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    Vertices[0].Color = bottomColor;
    Vertices[1].Color = topColor;
    Vertices[2].Color = topColor;
    Vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = Vertices[1].Color;
    bottomColor = Vertices[0].Color;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
    // The user data only has to be non-null, since render takes null as a request to compute the
    // corners without drawing.
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &Material, reinterpret_cast<void*>(1), RENDER_PASS_AUTOMATIC,
                                               nullptr, 0x7FFFFFFF);
    ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!driver || !camera)
        return;

    const core::vector3df place = getAbsolutePosition();
    // This is the direction the camera looks in, not the line from the camera to the node, so
    // billboards seen by one camera have parallel planes unless their own rotation turns them.
    const core::vector3df view = normalized(camera->getTarget() - camera->getAbsolutePosition());
    const core::vector3df& up = camera->getUpVector();

    core::vector3df horizontal = up.crossProduct(view);
    // Looking along the up vector: a sideways axis from the swapped one.
    if (horizontal.getLength() == 0.0f)
        horizontal.set(up.Y, up.X, up.Z);
    horizontal = normalized(horizontal) * (Size.Width * 0.5f);
    // With up = +Y and view = +Z, horizontal is +X and this is -Y, so adding vertical moves a
    // corner to the lower edge.
    const core::vector3df vertical = normalized(horizontal.crossProduct(view)) * (Size.Height * 0.5f);

    const core::vector3df offsets[4] = {horizontal + vertical, horizontal - vertical, -horizontal - vertical,
                                        -horizontal + vertical};
    for (u32 i = 0; i < 4; ++i) {
        Vertices[i].Normal = -view;
        // The rotation is applied to the offset before the position is added, so the quad turns
        // about its own centre.
        Vertices[i].Pos = rotated(RelativeRotation, offsets[i]) + place;
    }

    if (!userData)
        return;
    // The corners already hold world positions; the node's own transformation here would move them
    // a second time.
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(Material);
    driver->drawVertexPrimitiveList(Vertices, Indices, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
}

video::SMaterial& CBillboardSceneNode::getMaterial(u32)
{
    return Material;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addFloat("Width", Size.Width, false);
    out->addFloat("Height", Size.Height, false);
    out->addColor("Shade_Top", Vertices[1].Color, false);
    out->addColor("Shade_Down", Vertices[0].Color, false);
}

// Each shade reaches both corners of its edge, as setColor gives them.
void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectFloat("Width", Size.Width);
    read.expectFloat("Height", Size.Height);
    video::SColor top = Vertices[1].Color;
    video::SColor bottom = Vertices[0].Color;
    read.expectColor("Shade_Top", top);
    read.expectColor("Shade_Down", bottom);
    setColor(top, bottom);
    // Comes after the reads so that a width or height of zero becomes 1 and the box matches the
    // new size.
    setSize(Size);
}

ISceneNode* CBillboardSceneNode::clone()
{
    // The white shades are placeholders for the constructor; the loop below replaces them with the
    // colours of this node's corners.
    CBillboardSceneNode* copy = new CBillboardSceneNode(ID, RelativeTranslation, Size, video::SColor(0xFFFFFFFF),
                                                        video::SColor(0xFFFFFFFF));
    copy->cloneMembers(this);
    copy->Material = Material;
    for (u32 i = 0; i < 4; ++i)
        copy->Vertices[i].Color = Vertices[i].Color;
    return copy;
}

} // namespace scene
} // namespace vuz

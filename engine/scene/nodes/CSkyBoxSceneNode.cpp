/*
 * Builds a fixed cube of 24 vertices and six materials once in the constructor, then queues one
 * draw per face in the sky box pass. The user data of a registration carries the face number, and
 * render decodes it to pick that face's four vertices and its material. A perspective camera gets
 * the cube moved to its own position, while an orthogonal one gets a single texture stretched over
 * the render target. Cloning rebuilds the same geometry and copies only the materials.
 */
#include "scene/nodes/CSkyBoxSceneNode.h"

#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
// Depth test and depth writes are off, so the size does not decide what covers what. The cube only
// has to fit between the camera's near and far planes.
const f32 SKY_BOX_HALF_SIZE = 10.0f;

struct SSkyBoxFace
{
    // Index of the constructor's texture argument.
    u32 texture;
    // Points into the cube: the face at z = -1 has the normal (0, 0, 1).
    s8 normal[3];
    // Corner signs and texture coordinates, in index order.
    s8 corner[4][3];
    u8 tcoords[4][2];
};

// The faces as seen from inside: front, left, back, right, top, bottom.
const SSkyBoxFace SKY_BOX_FACES[CSkyBoxSceneNode::FACE_COUNT] = {
    {4, {0, 0, 1}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {2, {-1, 0, 0}, {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {5, {0, 0, -1}, {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {3, {1, 0, 0}, {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {0, {0, -1, 0}, {{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
    {1, {0, 1, 0}, {{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
};

// The material the looking direction's dominant axis picks for an
// orthogonal camera.
u32 skyBoxFacingMaterial(const core::vector3df& look)
{
    // Ties go to X before Y and to Y before Z, so a zero vector returns 2. The result is an index
    // into Materials, which follows the order of SKY_BOX_FACES and not that of the constructor's
    // arguments.
    const f32 x = std::fabs(look.X);
    const f32 y = std::fabs(look.Y);
    const f32 z = std::fabs(look.Z);
    if (x >= y && x >= z)
        return look.X > 0 ? 0 : 2;
    if (y >= x && y >= z)
        return look.Y > 0 ? 4 : 5;
    return look.Z > 0 ? 1 : 3;
}
} // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Indices{0, 1, 2, 3}
{
    // Box is a single point at the node's origin while the cube is drawn around the camera, so a
    // culling test against it would say nothing about visibility.
    setAutomaticCulling(EAC_OFF);
    // Must keep the argument order, because the table's texture numbers index it: face 0 has
    // texture 4, which is front.
    video::ITexture* const textures[FACE_COUNT] = {top, bottom, left, right, front, back};
    const video::SColor white(255, 255, 255, 255);
    for (u32 f = 0; f < FACE_COUNT; ++f) {
        const SSkyBoxFace& face = SKY_BOX_FACES[f];
        const core::vector3df normal(face.normal[0], face.normal[1], face.normal[2]);
        for (u32 i = 0; i < 4; ++i) {
            const core::vector3df corner(face.corner[i][0], face.corner[i][1], face.corner[i][2]);
            // Face f owns vertices 4f to 4f + 3. For f = 1 and i = 2 this writes vertex 6 at (10,
            // 10, 10) with texture coordinates (0, 0).
            Vertices[f * 4 + i] =
                video::S3DVertex(corner * SKY_BOX_HALF_SIZE, normal, white,
                                 core::vector2df(face.tcoords[i][0], face.tcoords[i][1]));
        }

        video::SMaterial& material = Materials[f];
        material.setFlag(video::EMF_LIGHTING, false);
        material.setFlag(video::EMF_ZBUFFER, false);
        material.setFlag(video::EMF_ZWRITE_ENABLE, false);
        video::ITexture* texture = textures[face.texture];
        material.setTexture(0, texture);
        // Repeating would bleed the opposite edge into the cube's seams.
        if (texture) {
            // The wrap mode is set on the texture object itself, so it also holds for other users
            // of the same texture.
            texture->setWrapU(video::ETWRAP_CLAMP);
            texture->setWrapV(video::ETWRAP_CLAMP);
        }
    }
}

// The materials drop their textures on their own.
CSkyBoxSceneNode::~CSkyBoxSceneNode() = default;

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager) {
        // Counting starts at 1 so that face 0 does not become a null pointer, which render could
        // not tell from missing user data.
        for (uintptr_t face = 1; face <= FACE_COUNT; ++face)
            SceneManager->registerNodeForRendering(this, nullptr, reinterpret_cast<void*>(face), RENDER_PASS_SKY_BOX,
                                                   nullptr, SCENE_NODE_OWN_LAYER);
    }
    ISceneNode::OnRegisterSceneNode();
}

void CSkyBoxSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!driver || !camera)
        return;

    // Decided before the user data is looked at, since this path picks its texture from the
    // viewing direction alone.
    if (camera->isOrthogonal()) {
        renderFacingTexture(driver, camera->getTarget() - camera->getAbsolutePosition());
        return;
    }
    // Only the six registrations' user data names a face.
    const uintptr_t face = reinterpret_cast<uintptr_t>(userData);
    if (face < 1 || face > FACE_COUNT)
        return;
    renderAroundCamera(driver, camera->getAbsolutePosition(), static_cast<u32>(face - 1));
}

void CSkyBoxSceneNode::renderAroundCamera(video::IVideoDriver* driver, const core::vector3df& cameraPosition, u32 face)
{
    // Centred on the camera so that it is never reached.
    core::matrix4 world = AbsoluteTransformation;
    // Replaces only the translation, so the node's rotation and scale still turn and size the sky.
    world.setTranslation(cameraPosition);
    driver->setTransform(video::ETS_WORLD, world);

    const video::SMaterial& material = Materials[face];
    if (!material.getTexture(0))
        return;
    driver->setMaterial(material);
    // The vertex pointer already starts at the face's first corner, so the same indices 0 to 3
    // serve all faces. The fan yields the triangles 0-1-2 and 0-2-3.
    driver->drawVertexPrimitiveList(&Vertices[face * 4], Indices, 0, 4, 2, video::EVT_STANDARD,
                                    video::EPT_TRIANGLE_FAN, video::EIT_16BIT, nullptr);
}

void CSkyBoxSceneNode::renderFacingTexture(video::IVideoDriver* driver, const core::vector3df& look)
{
    video::ITexture* texture = Materials[skyBoxFacingMaterial(look)].getTexture(0);
    if (!texture)
        return;
    const core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
    const core::dimension2d<s32>& size = texture->getSize();
    // In the sky box pass the 3D matrices are set: screen rectangles need
    // the driver's 2D mode, which restores them when it ends.
    const bool in2D = driver->beginScene2D();
    // The rectangle keeps the target's full width but starts one pixel to the left: a target of
    // 800 by 600 gives (-1, 0) to (799, 600).
    driver->draw2DImage(texture, core::rect<s32>(-1, 0, target.Width - 1, target.Height),
                        core::rect<s32>(0, 0, size.Width, size.Height), nullptr, nullptr, false);
    // Ended only when the call above began it, so a 2D scene is never closed without having been
    // opened here.
    if (in2D)
        driver->endScene2D();
}

ISceneNode* CSkyBoxSceneNode::clone()
{
    // Null textures suffice here, as the loop below overwrites all six materials, textures
    // included.
    CSkyBoxSceneNode* copy = new CSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ID);
    copy->cloneMembers(this);
    for (u32 f = 0; f < FACE_COUNT; ++f)
        copy->Materials[f] = Materials[f];
    return copy;
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode* newParent, ISceneManager*)
{
    ISceneNode* copy = clone();
    ISceneNode* parent = newParent ? newParent : Parent;
    if (parent) {
        // The parent has to take its reference before drop gives up the one from new. In the other
        // order the copy would be destroyed before it was added.
        parent->addChild(copy);
        copy->drop();
    }
    return copy;
}

} // namespace scene
} // namespace vuz

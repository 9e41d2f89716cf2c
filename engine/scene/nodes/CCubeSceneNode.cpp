/*
 * Builds one mesh buffer for a cube and draws it under the node's absolute transformation. The
 * constructor fills the indices once, and setSize() writes the vertices and box, both there and
 * whenever a new size is read. Registration hands the scene manager the buffer's material, and
 * render() later gives that same buffer to the driver. Box, material and geometry all live in the
 * buffer, so the other methods reach them through cubeBuffer().
 */
#include "scene/nodes/CCubeSceneNode.h"

#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {

typedef CMeshBuffer<video::S3DVertex> CubeBuffer;

// The unit cube from (0, 0, 0) to (1, 1, 1); each corner's normal is its
// direction from the centre, not of unit length. The eight corners come
// first; four more carry the top and bottom faces' texture coordinates.
const video::S3DVertex CUBE_CORNERS[] = {
    video::S3DVertex(0, 0, 0, -1, -1, -1, video::SColor(0xFFFFFFFF), 0, 1),
    video::S3DVertex(1, 0, 0, 1, -1, -1, video::SColor(0xFFFFFFFF), 1, 1),
    video::S3DVertex(1, 1, 0, 1, 1, -1, video::SColor(0xFFFFFFFF), 1, 0),
    video::S3DVertex(0, 1, 0, -1, 1, -1, video::SColor(0xFFFFFFFF), 0, 0),
    video::S3DVertex(1, 0, 1, 1, -1, 1, video::SColor(0xFFFFFFFF), 0, 1),
    video::S3DVertex(1, 1, 1, 1, 1, 1, video::SColor(0xFFFFFFFF), 0, 0),
    video::S3DVertex(0, 1, 1, -1, 1, 1, video::SColor(0xFFFFFFFF), 1, 0),
    video::S3DVertex(0, 0, 1, -1, -1, 1, video::SColor(0xFFFFFFFF), 1, 1),
    video::S3DVertex(0, 1, 1, -1, 1, 1, video::SColor(0xFFFFFFFF), 0, 1),
    video::S3DVertex(0, 1, 0, -1, 1, -1, video::SColor(0xFFFFFFFF), 1, 1),
    video::S3DVertex(1, 0, 1, 1, -1, 1, video::SColor(0xFFFFFFFF), 1, 0),
    video::S3DVertex(1, 0, 0, 1, -1, -1, video::SColor(0xFFFFFFFF), 0, 0),
};

// Two triangles per face: front, right, back, left, top, bottom.
const u16 CUBE_INDICES[] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6,
                            7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8, 5, 0, 11, 10, 0, 10, 7};

// The cast relies on buffer 0 being the CubeBuffer that the constructor adds; setMesh() does
// nothing, so the node never swaps in a mesh with another vertex type.
CubeBuffer* cubeBuffer(SMesh* mesh)
{
    return static_cast<CubeBuffer*>(mesh->getMeshBuffer(0));
}

} // namespace

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, core::quaternion(rotation), scale), Mesh(new SMesh()), Size(size)
{
    CubeBuffer* buffer = new CubeBuffer();
    Mesh->addMeshBuffer(buffer);
    // The indices name vertices 0 to 11, so setSize() must keep writing the twelve corners in
    // table order or the faces would join the wrong points.
    for (u16 index : CUBE_INDICES)
        buffer->Indices.push_back(index);
    // The mesh holds its own reference by now, so giving up the creator's leaves the mesh as the
    // buffer's owner, and setSize() can still reach it.
    buffer->drop();
    setSize();
}

CCubeSceneNode::~CCubeSceneNode()
{
    Mesh->drop();
}

void CCubeSceneNode::setSize()
{
    CubeBuffer* buffer = cubeBuffer(Mesh);
    // Starting again from the unit corners keeps sizes from multiplying: going from 2 to 3 gives a
    // cube of 3, not of 6.
    buffer->Vertices.clear();
    buffer->Vertices.reallocate(sizeof(CUBE_CORNERS) / sizeof(CUBE_CORNERS[0]));
    for (const video::S3DVertex& corner : CUBE_CORNERS)
        buffer->Vertices.push_back(corner);

    // The empty box starts at the origin, which is the cube's centre and so lies inside the final
    // box and cannot stretch it.
    core::aabbox3df box(0, 0, 0, 0, 0, 0);
    for (u32 i = 0; i < buffer->Vertices.size(); ++i) {
        core::vector3df& position = buffer->Vertices[i].Pos;
        // Centring comes before scaling, so the cube grows evenly around the origin. With Size 10
        // the corner (1, 0, 1) becomes (0.5, -0.5, 0.5) and then (5, -5, 5), and the box ends as
        // -5 to 5 on each axis.
        position -= core::vector3df(0.5f, 0.5f, 0.5f);
        position *= Size;
        box.addInternalPoint(position);
    }
    buffer->setBoundingBox(box);
    NodeFlags |= ESNF_BOX_STALE;
}

IMesh* CCubeSceneNode::getMesh()
{
    return Mesh;
}

const core::aabbox3df& CCubeSceneNode::getBoundingBox() const
{
    return cubeBuffer(Mesh)->getBoundingBox();
}

video::SMaterial& CCubeSceneNode::getMaterial(u32)
{
    return cubeBuffer(Mesh)->Material;
}

void CCubeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, &getMaterial(0), nullptr, RENDER_PASS_AUTOMATIC, nullptr,
                                               SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CCubeSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    const CubeBuffer* buffer = cubeBuffer(Mesh);
    driver->setMaterial(buffer->Material);
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->drawMeshBuffer(buffer);
}

ISceneNode* CCubeSceneNode::clone()
{
    // Rotation and scale are neutral here because the constructor wants Euler angles while the
    // node holds a quaternion; cloneMembers() follows for the shared node state. The copy builds
    // its own mesh from Size, so only the material has to be carried over by hand.
    CCubeSceneNode* copy = new CCubeSceneNode(Size, ID, RelativeTranslation, core::vector3df(0, 0, 0),
                                              core::vector3df(1, 1, 1));
    copy->cloneMembers(this);
    copy->getMaterial(0) = getMaterial(0);
    return copy;
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Size", Size, false);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    // Starts from the present size, and without a "Size" key neither the size nor the vertices are
    // touched.
    f32 size = Size;
    if (NodeAttributeReader(in).readFloat("Size", size)) {
        // Zero and negative sizes would flatten the cube or turn it inside out; 0 and -5 both
        // become 0.0001.
        Size = size < MIN_SIZE ? MIN_SIZE : size;
        setSize();
    }
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz

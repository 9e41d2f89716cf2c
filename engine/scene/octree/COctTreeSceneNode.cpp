/*
 * Copies a mesh into chunks of vertices and indices, sorts them into an octree and draws the
 * triangles that survive the test against the camera's frustum. The first buffer's vertex type
 * picks which typed tree is filled, and later calls go through visitVertexRecord to reach that
 * same one. Materials, chunks and the tree's index data share one index, so they must be filled
 * and cleared together. Registration chooses the render passes, and render then runs once for each
 * of them, culling anew each time.
 */
#include "scene/octree/COctTreeSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshCache.h"
#include "video/IVideoDriver.h"
#include "video/MaterialTransparency.h"

#include <cstdio>

namespace vuz {
namespace scene {

namespace {

const video::SColor OCTREE_NODE_BOX_COLOR(255, 255, 255, 255);
// Alpha 0: the node's own box in plain red.
const video::SColor OCTREE_MESH_BOX_COLOR(0, 255, 0, 0);

} // namespace

// The box is a placeholder until a mesh is sorted, and vertex type -1 keeps render and clone from
// treating it as a real type.
COctTreeSceneNode::COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), VertexType(-1), MinimalPolysPerNode(minimalPolysPerNode),
      PassCount(0)
{}

COctTreeSceneNode::~COctTreeSceneNode()
{
    deleteTree();
}

// The reference points into Materials, so it does not outlast a rebuild or deleteTree.
video::SMaterial& COctTreeSceneNode::getMaterial(u32 i)
{
    if (i < Materials.size())
        return Materials[i];
    return ISceneNode::getMaterial(i);
}

bool COctTreeSceneNode::createTree(IMesh* mesh)
{
    if (!mesh)
        return false;
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    MeshName = cachedMeshName(cache, mesh);
    // A mesh is now held, so a name kept for one that could not be loaded must no longer win over
    // MeshName on saving.
    Kept.clear();

    // Must come before building: buildTree appends to the chunks and materials and overwrites the
    // tree pointer, so old entries would mix with the new and the old tree would leak.
    deleteTree();
    const u32 start = os::Timer::getRealTime();
    Box = mesh->getBoundingBox();

    u32 nodeCount = 0;
    u32 polyCount = 0;
    const IMeshBuffer* first = mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0) : nullptr;
    if (first) {
        VertexType = first->getVertexType();
        // The record argument only carries a type: it turns the vertex type known at run time into
        // the template argument of buildTree.
        visitVertexRecord(first->getVertexType(), [&](auto record) {
            nodeCount = buildTree<typename decltype(record)::type>(mesh, polyCount);
        });
    }

    // polyCount has summed indices, hence the division: 36 indices are reported as 12 polys.
    c8 message[128];
    std::snprintf(message, sizeof(message), "Needed %ums to create OctTree SceneNode.(%u nodes, %u polys)",
                  os::Timer::getRealTime() - start, nodeCount, polyCount / 3);
    os::Printer::log(message, ELL_INFORMATION);
    return true;
}

// Buffers of another vertex type than the first one's are skipped: their
// records would be read as the wrong layout.
template <class T>
u32 COctTreeSceneNode::buildTree(IMesh* mesh, u32& polyCount)
{
    STypedTree<T>& typed = std::get<STypedTree<T>>(TypedTrees);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer || buffer->getVertexType() != VertexTypeOf<T>::value)
            continue;
        const T* vertices = static_cast<const T*>(buffer->getVertices());
        const u16* indices = buffer->getIndices();
        if (!vertices || !indices || !buffer->getVertexCount() || !buffer->getIndexCount())
            continue;

        // Pushed together with its chunk, and only for buffers that passed the tests above.
        // Material numbers therefore count the buffers kept, not those of the mesh: if buffer 1 of
        // three is skipped, buffer 2 supplies material 1.
        Materials.push_back(buffer->getMaterial());
        typed.Chunks.push_back(typename OctTree<T>::SMeshChunk());
        typename OctTree<T>::SMeshChunk& chunk = typed.Chunks.getLast();
        chunk.Vertices.reallocate(buffer->getVertexCount());
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            chunk.Vertices.push_back(vertices[i]);
        chunk.Indices.reallocate(buffer->getIndexCount());
        for (u32 i = 0; i < buffer->getIndexCount(); ++i)
            chunk.Indices.push_back(indices[i]);
        polyCount += buffer->getIndexCount();
    }
    // Built once the chunks are complete. Drawing applies the tree's indices to the vertices in
    // Chunks, so these must stay unchanged while the tree lives.
    typed.Tree = new OctTree<T>(typed.Chunks, MinimalPolysPerNode);
    return typed.Tree->getNodeCount();
}

ISceneNode* COctTreeSceneNode::clone()
{
    COctTreeSceneNode* copy = new COctTreeSceneNode(ID, MinimalPolysPerNode);
    copy->cloneMembers(this);
    copy->Box = Box;
    copy->VertexType = VertexType;
    copy->Materials = Materials;
    copy->MeshName = MeshName;
    // A node that never had a typed mesh holds -1, which must not be cast to a vertex type.
    if (VertexType >= 0) {
        visitVertexRecord(static_cast<video::E_VERTEX_TYPE>(VertexType),
                          [&](auto record) { copy->copyTree<typename decltype(record)::type>(*this); });
    }
    return copy;
}

template <class T>
void COctTreeSceneNode::copyTree(const COctTreeSceneNode& from)
{
    const STypedTree<T>& source = std::get<STypedTree<T>>(from.TypedTrees);
    if (!source.Tree)
        return;
    STypedTree<T>& typed = std::get<STypedTree<T>>(TypedTrees);
    typed.Chunks = source.Chunks;
    // The copy sorts its own chunks instead of sharing the pointer, since each node deletes its
    // tree. The minimal count was passed to the copy's constructor, so both are sorted by the same
    // limit.
    typed.Tree = new OctTree<T>(typed.Chunks, MinimalPolysPerNode);
}

void COctTreeSceneNode::deleteTree()
{
    // Runs over the three typed trees in turn. Nulling the pointer makes a second call harmless,
    // as when the destructor follows an explicit deleteTree, and lets drawing see that no tree is
    // left.
    std::apply(
        [](auto&... typed) {
            ((delete typed.Tree, typed.Tree = nullptr, typed.Chunks.clear()), ...);
        },
        TypedTrees);
    Materials.clear();
}

void COctTreeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // Starts the count of render calls that follow this registration; render uses it to tell the
    // first pass from the second.
    PassCount = 0;
    if (SceneManager) {
        video::IVideoDriver* const driver = SceneManager->getVideoDriver();
        bool solid = false;
        bool transparent = false;
        // One material of each kind settles the answer, so the loop stops there. With solid,
        // transparent, solid it ends after the second and the node is registered for both passes;
        // without materials it is registered for neither.
        for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
            if (video::isTransparentMaterial(driver, Materials[i]))
                transparent = true;
            else
                solid = true;
        }
        if (solid)
            SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SOLID, nullptr,
                                                   SCENE_NODE_OWN_LAYER);
        if (transparent)
            SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_TRANSPARENT, nullptr,
                                                   SCENE_NODE_OWN_LAYER);
    }
    ISceneNode::OnRegisterSceneNode();
}

SViewFrustum COctTreeSceneNode::objectSpaceFrustum(const ICameraSceneNode& camera) const
{
    // A copy, because the transform below changes it and the camera's own frustum must stay as it
    // is.
    SViewFrustum frustum = *camera.getViewFrustum();
    // A transformation without an inverse moves the frustum by itself.
    core::matrix4 toObject = AbsoluteTransformation;
    toObject.makeInverse();
    // Moving the frustum once spares moving the tree's boxes into the world. For a node shifted by
    // 100 along X, a frustum corner at X 130 is tested at X 30.
    frustum.transform(toObject);
    return frustum;
}

void COctTreeSceneNode::render(void*)
{
    video::IVideoDriver* const driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver || VertexType == -1)
        return;
    const ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == RENDER_PASS_TRANSPARENT;
    ++PassCount;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    const SViewFrustum frustum = objectSpaceFrustum(*camera);
    visitVertexRecord(static_cast<video::E_VERTEX_TYPE>(VertexType), [&](auto record) {
        drawTree<typename decltype(record)::type>(driver, frustum, transparentPass);
    });

    // A node with both kinds of material is rendered twice, so the boxes are drawn in the first
    // pass only.
    if (DebugDataVisible && !Materials.empty() && PassCount == 1)
        drawDebugData(driver, frustum);
}

template <class T>
void COctTreeSceneNode::drawTree(video::IVideoDriver* driver, const SViewFrustum& frustum, bool transparentPass)
{
    STypedTree<T>& typed = std::get<STypedTree<T>>(TypedTrees);
    if (!typed.Tree)
        return;
    // Refreshes the index lists for this frustum, so it must run before they are read below.
    typed.Tree->calculatePolys(frustum);
    const typename OctTree<T>::SIndexData* data = typed.Tree->getIndexData();
    for (u32 k = 0; k < Materials.size(); ++k) {
        // The same transparency test as in registration, so a material is drawn in one of the two
        // passes and skipped in the other.
        if (!data[k].CurrentSize || video::isTransparentMaterial(driver, Materials[k]) != transparentPass)
            continue;
        driver->setMaterial(Materials[k]);
        const core::array<T>& vertices = typed.Chunks[k].Vertices;
        // The whole vertex list is passed because the indices still refer to it; culling shortens
        // only the index list. A CurrentSize of 36 draws 12 triangles.
        driver->drawVertexPrimitiveList(vertices.const_pointer(), data[k].Indices, 0, vertices.size(),
                                        static_cast<u32>(data[k].CurrentSize) / 3, VertexTypeOf<T>::value,
                                        video::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    }
}

// In object space: the world transformation set for the mesh places them.
void COctTreeSceneNode::drawDebugData(video::IVideoDriver* driver, const SViewFrustum& frustum)
{
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(material);
    if (DebugDataVisible & EDS_BBOX_BUFFERS) {
        visitVertexRecord(static_cast<video::E_VERTEX_TYPE>(VertexType), [&](auto record) {
            drawNodeBoxes<typename decltype(record)::type>(driver, frustum);
        });
    }
    if (DebugDataVisible & EDS_BBOX)
        driver->draw3DBox(Box, OCTREE_MESH_BOX_COLOR);
}

template <class T>
void COctTreeSceneNode::drawNodeBoxes(video::IVideoDriver* driver, const SViewFrustum& frustum) const
{
    const OctTree<T>* tree = std::get<STypedTree<T>>(TypedTrees).Tree;
    if (!tree)
        return;
    // Holds pointers to boxes, not copies, so it is used up here while the tree still exists.
    core::array<const core::aabbox3df*> boxes;
    tree->getBoundingBoxes(frustum.boundingBox, boxes);
    for (u32 i = 0; i < boxes.size(); ++i)
        driver->draw3DBox(*boxes[i], OCTREE_NODE_BOX_COLOR);
}

void COctTreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addInt("MinimalPolysPerNode", MinimalPolysPerNode, false);
    // A kept name goes first, so a scene whose mesh could not be loaded is saved with its
    // reference intact.
    out->addString("Mesh", Kept.valueOr("Mesh", MeshName).c_str(), false);
}

// The same mesh at the same minimal count is not sorted again.
void COctTreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    // Remembered before it is overwritten, as a changed count alone calls for a new sort.
    const s32 oldMinimal = MinimalPolysPerNode;
    MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
    core::stringc name = in->getAttributeAsString("Mesh");
    // Without a name in the file the present mesh is looked up again, so that a new count can
    // still be applied to it.
    if (name.size() == 0)
        name = MeshName;

    IAnimatedMesh* animated = SceneManager ? SceneManager->getMesh(name.c_str()) : nullptr;
    IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : nullptr;
    // A loaded mesh is sorted again if its name or the count differs: the same name going from 128
    // to 256 rebuilds. A name that fails to load is kept only while no named mesh is held;
    // otherwise the old tree stays and its name is the one saved.
    if (mesh && (name != MeshName || MinimalPolysPerNode != oldMinimal))
        createTree(mesh);
    else if (!mesh && name.size() && MeshName.empty())
        Kept.keep("Mesh", name);
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz

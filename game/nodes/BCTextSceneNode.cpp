/*
 * Gathers quads into batches by material and draws each batch with one call. AppendQuad checks a
 * quad, finds or opens a batch as the cache mode demands, and copies the quad in. Entry i of the
 * material, vertex and index arrays together forms batch i, so the three must grow and shrink
 * together. Keep mode holds its batches for render until ClearMeshBuffers; batch mode reuses one
 * slot and draws it when the material changes or room runs out. The last batch there still needs a
 * call of renderIMM or render.
 */
#include "nodes/BCTextSceneNode.h"

#include "common/base/GameAssert.h"
#include "core/os.h"
#include "nodes/AutomaticPass.h"
#include "video/IVideoDriver.h"

using vuz::u16;
using vuz::u32;
using vuz::video::S3DVertex;
using vuz::video::SMaterial;

namespace {
// Each quad lies a little in front of the one before it.
const float QUAD_Z_STEP = 0.01f;

// Runs before anything is changed, so a refused quad leaves the batches and the caller's vertices
// as they were. A null pointer is accepted when its count is zero.
bool AcceptsQuad(const S3DVertex* vertices, u32 vertexCount, const u16* indices, u32 indexCount)
{
    const char* fault = nullptr;
    if ((!vertices && vertexCount) || (!indices && indexCount))
        fault = "Text node quad refused: no data for the counts given.";
    else if (vertexCount > BCTextSceneNode::MAX_BATCH_VERTICES)
        fault = "Text node quad refused: more vertices than 16-bit indices reach.";
    // The fault test in the condition keeps a null index array from being read. An index of 5 in a
    // quad of 4 vertices must be refused, as it would reach into the next quad of the batch.
    for (u32 i = 0; i < indexCount && !fault; ++i)
        if (indices[i] >= vertexCount)
            fault = "Text node quad refused: an index points past its vertices.";
    if (fault)
        vuz::os::Printer::log(fault, vuz::ELL_WARNING);
    return !fault;
}
} // namespace

BCTextSceneNode::BCTextSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                                 const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                                 const vuz::core::vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_CacheMaxUsed(0),
      m_BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_CacheMode(CACHE_MODE_KEEP), m_Alpha(255)
{
}

BCTextSceneNode::~BCTextSceneNode()
{
}

void BCTextSceneNode::AppendQuad(SMaterial& material, void* vertices, u32 vertexCount, const u16* indices,
                                 u32 indexCount)
{
    S3DVertex* const source = static_cast<S3DVertex*>(vertices);
    if (!AcceptsQuad(source, vertexCount, indices, indexCount))
        return;

    // A batch without room counts as another material: it is drawn and
    // emptied in mode 1, and a further batch opens in mode 0.
    const vuz::s32 found = FindBatch(material, vertexCount);
    u32 batch = 0;
    switch (m_CacheMode) {
    case CACHE_MODE_BATCH:
        if (m_MeshMatBufs.empty()) {
            batch = NewBatch(material);
        } else if (found >= 0) {
            batch = static_cast<u32>(found);
        } else {
            // The order matters: renderIMM draws the old quads with the old material, so it must
            // come before the slot gets its new material and is emptied. The quads are discarded
            // even if there was no driver to draw them.
            renderIMM();
            m_MeshMatBufs[0] = material;
            EmptyBatch(0);
        }
        break;
    case CACHE_MODE_KEEP:
        batch = found >= 0 ? static_cast<u32>(found) : NewBatch(material);
        break;
    default:
        // Other modes only add to batches they hold.
        if (found < 0)
            return;
        batch = static_cast<u32>(found);
        break;
    }
    AppendToBatch(batch, source, vertexCount, indices, indexCount);
}

vuz::s32 BCTextSceneNode::FindBatch(const SMaterial& material, u32 vertexCount) const
{
    for (u32 i = 0; i < m_MeshMatBufs.size(); ++i) {
        if (m_MeshMatBufs[i] != material)
            continue;
        // A matching batch without room is passed over, so several batches may share a material.
        // The sum cannot wrap, because AcceptsQuad has already capped vertexCount.
        if (m_MeshVerticeBufs[i].size() + vertexCount <= MAX_BATCH_VERTICES)
            return static_cast<vuz::s32>(i);
    }
    return -1;
}

u32 BCTextSceneNode::NewBatch(const SMaterial& material)
{
    m_MeshMatBufs.push_back(material);
    const u32 find = m_MeshMatBufs.size() - 1;
    const u32 size = m_MeshVerticeBufs.size();
    const u32 allocated = m_MeshVerticeBufs.allocated_size();
    // The material is already added but the lists are not, so their old size must equal the new
    // index. For a third batch, find, size and both capacities are 2 here, and the count becomes 3
    // below.
    GAME_ASSERT(find == size);
    GAME_ASSERT(m_MeshIndexBufs.size() == m_MeshVerticeBufs.size());
    GAME_ASSERT(m_CacheMaxUsed == allocated);
    GAME_ASSERT(m_CacheMaxUsed == m_MeshIndexBufs.allocated_size());

    // The list arrays grow by exactly one slot, so their capacity stays the slot count.
    m_MeshVerticeBufs.reallocate(find + 1);
    m_MeshVerticeBufs.push_back(vuz::core::array<S3DVertex>());
    m_MeshIndexBufs.reallocate(find + 1);
    m_MeshIndexBufs.push_back(vuz::core::array<u16>());
    if (m_CacheMaxUsed < m_MeshMatBufs.size())
        m_CacheMaxUsed = m_MeshMatBufs.size();
    return find;
}

// The lists keep their storage for the next quads.
void BCTextSceneNode::EmptyBatch(u32 i)
{
    m_MeshVerticeBufs[i].set_used(0);
    m_MeshIndexBufs[i].set_used(0);
}

void BCTextSceneNode::AppendToBatch(u32 batch, S3DVertex* vertices, u32 vertexCount, const u16* indices,
                                    u32 indexCount)
{
    vuz::core::array<S3DVertex>& batchVertices = m_MeshVerticeBufs[batch];
    vuz::core::array<u16>& batchIndices = m_MeshIndexBufs[batch];
    // Taken before the list grows, as it is both the first free slot and the offset for the quad's
    // indices.
    const u32 base = batchVertices.size();
    // Room for the whole quad first, then plain writes: the lists grow as
    // they would one element at a time.
    batchVertices.reserve_more(vertexCount);
    batchVertices.set_used(base + vertexCount);
    // Fetched only after the list has grown, since growing can move its storage.
    S3DVertex* const vertexSlots = batchVertices.pointer() + base;
    for (u32 i = 0; i < vertexCount; ++i) {
        // The step is written back to the caller's array, so appending the same vertices again
        // brings them nearer each time: a Z of 1.0 gives 0.99, then 0.98.
        vertices[i].Pos.Z -= QUAD_Z_STEP;
        vertexSlots[i] = vertices[i];
    }
    const u32 indexBase = batchIndices.size();
    batchIndices.reserve_more(indexCount);
    batchIndices.set_used(indexBase + indexCount);
    u16* const indexSlots = batchIndices.pointer() + indexBase;
    // Indices are shifted to the quad's place in the batch: with 8 vertices already held, 0, 1, 2
    // become 8, 9, 10. The cast loses nothing, because the batch stays within MAX_BATCH_VERTICES.
    for (u32 i = 0; i < indexCount; ++i)
        indexSlots[i] = static_cast<u16>(base + indices[i]);
    // Writing through the raw pointer bypasses the array's own bookkeeping, so its sorted mark is
    // cleared by hand.
    if (vertexCount)
        batchVertices.set_sorted(false);
    if (indexCount)
        batchIndices.set_sorted(false);
}

void BCTextSceneNode::OnRegisterSceneNode()
{
    // An invisible node returns before both calls, so the base class's registration step is
    // skipped too.
    if (!isVisible())
        return;
    RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

vuz::video::IVideoDriver* BCTextSceneNode::Driver() const
{
    return SceneManager ? SceneManager->getVideoDriver() : nullptr;
}

void BCTextSceneNode::render(void*)
{
    DrawBatches(true);
}

void BCTextSceneNode::renderIMM()
{
    // In keep mode the batches are left for render, so an immediate draw does nothing.
    if (m_CacheMode == CACHE_MODE_KEEP || m_MeshMatBufs.empty())
        return;
    DrawBatches(false);
}

// Draws without emptying, so the same batches can be drawn again; AppendQuad empties its slot
// itself after a flush.
void BCTextSceneNode::DrawBatches(bool depthWrites)
{
    vuz::video::IVideoDriver* const driver = Driver();
    if (!driver)
        return;
    driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, depthWrites);
    driver->setTransform(vuz::video::ETS_WORLD, AbsoluteTransformation);
    for (u32 i = 0; i < m_MeshMatBufs.size(); ++i) {
        const vuz::core::array<S3DVertex>& vertices = m_MeshVerticeBufs[i];
        const vuz::core::array<u16>& indices = m_MeshIndexBufs[i];
        // A batch emptied in mode 1 has nothing to draw.
        if (indices.size() < 3)
            continue;
        SMaterial& material = m_MeshMatBufs[i];
        // Alpha 255 gives 1.0 and 51 gives 0.2. It is applied at draw time, so a change also
        // affects quads gathered earlier.
        material.setConstantAlpha(m_Alpha / 255.0f);
        driver->setMaterial(material);
        driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, depthWrites);
        // Three indices make a triangle: 6 give 2 triangles, and one or two left over are ignored.
        driver->drawVertexPrimitiveList(vertices.const_pointer(), indices.const_pointer(), 0, vertices.size(),
                                        indices.size() / 3, vuz::video::EVT_STANDARD, vuz::video::EPT_TRIANGLES,
                                        vuz::video::EIT_16BIT, nullptr);
    }
}

void BCTextSceneNode::ClearMeshBuffers()
{
    if (m_CacheMode == CACHE_MODE_BATCH) {
        GAME_ASSERT(m_MeshMatBufs.size() <= 1);
        if (m_MeshMatBufs.empty())
            return;
        GAME_ASSERT(m_MeshVerticeBufs.size() == 1);
        GAME_ASSERT(m_MeshIndexBufs.size() == 1);
        // The slot and its storage stay. A next quad with another material goes through renderIMM,
        // which skips the empty batch, and then takes over slot 0.
        m_MeshMatBufs[0] = SMaterial();
        EmptyBatch(0);
        return;
    }
    // Must return to zero together with the arrays, because NewBatch asserts that it equals their
    // capacity.
    m_CacheMaxUsed = 0;
    m_MeshMatBufs.clear();
    m_MeshVerticeBufs.clear();
    m_MeshIndexBufs.clear();
}

SMaterial& BCTextSceneNode::getMaterial(u32 i)
{
    GAME_ASSERT(i < getMaterialCount());
    // The reference points into the material array, which may move when a batch is added.
    return m_MeshMatBufs[i];
}

// Gives the start of batch 0, or null while it holds fewer than 4 vertices. The pointer is good
// only until that list grows or is cleared.
S3DVertex* BCTextSceneNode::FirstQuad()
{
    if (m_MeshVerticeBufs.empty() || m_MeshVerticeBufs[0].size() < 4)
        return nullptr;
    return m_MeshVerticeBufs[0].pointer();
}

vuz::scene::ISceneNode* BCTextSceneNode::clone()
{
    BCTextSceneNode* copy = new BCTextSceneNode(Parent, SceneManager, ID, RelativeTranslation,
                                                vuz::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                                                vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    copy->cloneMembers(this);
    // Copying the members forgets the manager; the copy still hangs in its parent's tree.
    copy->setSceneManager(SceneManager);
    // The reference from new is not dropped, so the caller receives it with the pointer.
    return copy;
}

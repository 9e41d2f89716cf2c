/*
 * Exercises CMeshBuffer through its public calls and its open Vertices and Indices arrays, for the
 * three fixed vertex types where the type matters. Most cases append a small quad or a few
 * vertices and then check the counts, the renumbered indices, the bounding box and the change ids,
 * which move separately from one another. The later cases cover reference counting with a driver
 * binding attached, and appends that must be refused without leaving a partial result. The probes
 * write their events to a string log owned by the test, so the order of teardown can be compared
 * as text.
 */
#include "ManipulatorMeshes.h"
#include "MeshProbes.h"
#include "RecordingLogger.h"

#include "scene/meshes/CMeshBuffer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::ProbeBinding;
using test::ProbeBuffer;

namespace {

// Two triangles sharing the diagonal 0-2. The highest index is 3, so the quad needs four vertices;
// passing a count of 3 uses the first triangle alone.
const u16 QUAD[6] = {0, 1, 2, 0, 2, 3};

// A vertex with only its position set.
template <class T>
T plainVertexAt(f32 x, f32 y, f32 z)
{
    // The other fields stay as T's default constructor leaves them.
    T v;
    v.Pos.set(x, y, z);
    return v;
}

// The quad (5,5,0)..(6,6,0).
template <class T>
std::vector<T> quad()
{
    // The corners go round the square, so QUAD's diagonal splits it properly. X and Y lie outside
    // the unit box and Z inside it, which shows on which axes a box has widened.
    return {plainVertexAt<T>(5, 5, 0), plainVertexAt<T>(6, 5, 0), plainVertexAt<T>(6, 6, 0),
            plainVertexAt<T>(5, 6, 0)};
}

using test::indicesOf;

// googletest builds a new fixture object for each test, so every test starts with its own
// untouched buffer holding one reference.
template <class T>
class MeshBufferOf : public testing::Test
{
protected:
    // Gives back the creation reference, so a test body must not drop Buffer itself.
    void TearDown() override { Buffer->drop(); }

    CMeshBuffer<T>* Buffer = new CMeshBuffer<T>();
};

using VertexTypes = testing::Types<video::S3DVertex, video::S3DVertex2TCoords, video::S3DVertexTangents>;
TYPED_TEST_SUITE(MeshBufferOf, VertexTypes);

TYPED_TEST(MeshBufferOf, StartsEmptyWithTheUnitBoxAndChangeIdsOfOne)
{
    // Buffer sits in a base class that depends on the type parameter, so it has to be reached
    // through this->.
    const CMeshBuffer<TypeParam>& b = *this->Buffer;
    EXPECT_EQ(b.getVertexCount(), 0u);
    EXPECT_EQ(b.getIndexCount(), 0u);
    EXPECT_EQ(b.getChangedID_Vertex(), 1u);
    EXPECT_EQ(b.getChangedID_Index(), 1u);
    EXPECT_EQ(b.getHardwareMappingHint_Vertex(), EHM_NEVER);
    EXPECT_EQ(b.getHardwareMappingHint_Index(), EHM_NEVER);
    EXPECT_EQ(b.getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(b.getPrimitiveType(), video::EPT_TRIANGLES);
    EXPECT_EQ(b.getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(b.getVertexIndexStart(), 0u);
    // The end is the vertex count, not the highest index in use: it is 0 here and 8 once eight
    // vertices are in.
    EXPECT_EQ(b.getVertexIndexEnd(), 0u);
    // getDriverBinding returns the address of the slot, so the slot itself is what must be null.
    EXPECT_EQ(*b.getDriverBinding(), nullptr);
    EXPECT_EQ(b.getReferenceCount(), 1);
}

TEST(MeshBuffer, ReportsTheVertexTypeOfItsRecords)
{
    EXPECT_EQ(CMeshBuffer<video::S3DVertex>().getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(CMeshBuffer<video::S3DVertex2TCoords>().getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(CMeshBuffer<video::S3DVertexTangents>().getVertexType(), video::EVT_TANGENTS);
}

TYPED_TEST(MeshBufferOf, AppendWidensTheBoxAndNumbersIndicesAfterTheVerticesBefore)
{
    const std::vector<TypeParam> v = quad<TypeParam>();
    this->Buffer->append(v.data(), 4, QUAD, 6);

    // On Z the quad is flat at 0, so -1..1 remains; on X and Y the maximum grows from 1 to 6.
    EXPECT_EQ(this->Buffer->getBoundingBox(), core::aabbox3df(-1, -1, -1, 6, 6, 1))
        << "the box widens from the unit box, never resets";
    EXPECT_EQ(indicesOf(this->Buffer), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(this->Buffer->getVertexCount(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(*this->Buffer->getPosition(i), v[i].Pos);

    this->Buffer->append(v.data(), 4, QUAD, 6);
    // The second quad is numbered from the four vertices already present: 0, 2, 3 becomes 4, 6, 7.
    EXPECT_EQ(indicesOf(this->Buffer), (std::vector<u16>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(this->Buffer->getVertexCount(), 8u);
    EXPECT_EQ(this->Buffer->getVertexIndexEnd(), 8u);
    EXPECT_EQ(this->Buffer->getChangedID_Vertex(), 1u) << "appending does not mark the buffer changed";
    EXPECT_EQ(this->Buffer->getChangedID_Index(), 1u);
}

TYPED_TEST(MeshBufferOf, AppendingItsOwnVertexArrayChangesNothing)
{
    const std::vector<TypeParam> v = quad<TypeParam>();
    this->Buffer->append(v.data(), 4, QUAD, 6);

    // A pointer equal to the start of the buffer's own array makes the whole call a no-op, indices
    // included. A pointer further inside is handled differently, as the next test shows.
    this->Buffer->append(this->Buffer->getVertices(), 4, QUAD, 6);
    EXPECT_EQ(this->Buffer->getVertexCount(), 4u);
    EXPECT_EQ(this->Buffer->getIndexCount(), 6u);
}

TEST(MeshBuffer, AppendFromInsideItsOwnVerticesCopiesThemBeforeGrowing)
{
    // Freed blocks are scribbled over (blocks this large skip the allocator's
    // per-thread cache, which would not be), so a read from the old block shows.
    mallopt(M_PERTURB, 0xA5);
    CMeshBuffer<video::S3DVertex> buffer;
    // X counts up with the vertex number, so a copy taken from the wrong record would be noticed.
    std::vector<video::S3DVertex> v;
    for (u32 i = 0; i < 40; ++i)
        v.push_back(plainVertexAt<video::S3DVertex>(static_cast<f32>(i), 1, 2));
    buffer.append(v.data(), 40, QUAD, 6);
    // The array must be exactly full, or the next append would not reallocate and the test would
    // prove nothing.
    ASSERT_EQ(buffer.Vertices.allocated_size(), 40u);

    // Vertices 30 to 39 are the source and live in the very block that growing replaces. They land
    // at 40 to 49, so the triangle 0, 1, 2 becomes 40, 41, 42.
    buffer.append(&buffer.Vertices[30], 10, QUAD, 3);
    // The setting is process-wide, so it is reset before the assertions, which may leave the test
    // early.
    mallopt(M_PERTURB, 0);

    ASSERT_EQ(buffer.getVertexCount(), 50u);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_EQ(*buffer.getPosition(40 + i), v[30 + i].Pos);
    EXPECT_EQ(indicesOf(&buffer), (std::vector<u16>{0, 1, 2, 0, 2, 3, 40, 41, 42}));
}

TEST(MeshBuffer, RecalculatedBoxFitsTheVerticesExactly)
{
    CMeshBuffer<video::S3DVertex> buffer;
    buffer.recalculateBoundingBox();
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0)) << "no vertices";

    buffer.Vertices.push_back(plainVertexAt<video::S3DVertex>(2, 3, 4));
    buffer.recalculateBoundingBox();
    // The box is rebuilt from the vertices alone: the earlier box at the origin does not linger as
    // a corner.
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(2, 3, 4, 2, 3, 4));

    buffer.Vertices.push_back(plainVertexAt<video::S3DVertex>(-1, 8, 3));
    buffer.Vertices.push_back(plainVertexAt<video::S3DVertex>(5, 0, 9));
    buffer.recalculateBoundingBox();
    // Each axis takes its extremes from different vertices: X from -1 and 5, Y from 0 and 8, Z
    // from 3 and 9.
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(-1, 0, 3, 5, 8, 9));
}

TEST(MeshBuffer, AccessorWritesLeaveChangeIdsAndBoxAlone)
{
    CMeshBuffer<video::S3DVertex> buffer;
    const std::vector<video::S3DVertex> v = quad<video::S3DVertex>();
    buffer.append(v.data(), 4, QUAD, 6);

    buffer.getPosition(1)->set(100, 100, 100);
    buffer.getNormal(1)->set(0, 1, 0);
    static_cast<video::S3DVertex*>(buffer.getVertices())[0].Pos.set(-50, 0, 0);

    EXPECT_EQ(buffer.Vertices[1].Pos, core::vector3df(100, 100, 100));
    EXPECT_EQ(buffer.Vertices[1].Normal, core::vector3df(0, 1, 0));
    EXPECT_EQ(buffer.Vertices[0].Pos, core::vector3df(-50, 0, 0));
    // Still the box from the append, though a vertex now sits at 100. Code that writes through
    // these pointers has to call recalculateBoundingBox and setDirty itself.
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(-1, -1, -1, 6, 6, 1));
    EXPECT_EQ(buffer.getChangedID_Vertex(), 1u);
}

TEST(MeshBuffer, TextureCoordinatesAreTheFirstPairWhateverTheSet)
{
    CMeshBuffer<video::S3DVertex2TCoords> buffer;
    buffer.Vertices.push_back(video::S3DVertex2TCoords(0, 0, 0, 0, 0, 1, video::SColor(0xFFFFFFFF), 0.25f, 0.5f,
                                                       0.75f, 1.0f));

    EXPECT_EQ(*buffer.getTCoords(0, 0), core::vector2df(0.25f, 0.5f));
    EXPECT_EQ(*buffer.getTCoords(0, 1), core::vector2df(0.25f, 0.5f));
    // Writing through set 1 also reaches the first pair; TCoords2 can only be changed through the
    // vertex.
    buffer.getTCoords(0, 1)->set(2, 3);
    EXPECT_EQ(buffer.Vertices[0].TCoords, core::vector2df(2, 3));
    EXPECT_EQ(buffer.Vertices[0].TCoords2, core::vector2df(0.75f, 1.0f));
}

TEST(MeshBuffer, AppendingAnotherBufferDoesNothing)
{
    CMeshBuffer<video::S3DVertex> buffer;
    CMeshBuffer<video::S3DVertex> other;
    const std::vector<video::S3DVertex> v = quad<video::S3DVertex>();
    other.append(v.data(), 4, QUAD, 6);

    // The overload taking a buffer merges nothing, even when the other one has content; geometry
    // must be passed as arrays.
    buffer.append(&other);
    EXPECT_EQ(buffer.getVertexCount(), 0u);
    EXPECT_EQ(buffer.getIndexCount(), 0u);
}

TEST(MeshBuffer, DirtyMarksAndMappingHintsFollowTheBufferType)
{
    struct Case
    {
        E_BUFFER_TYPE type;
        u32 vertexId, indexId;
        E_HARDWARE_MAPPING vertexHint, indexHint;
    };
    // Ids start at 1 and a dirty mark adds one, so 2 means marked once. Setting a hint adds
    // nothing to them.
    const Case cases[] = {
        {EBT_NONE, 1, 1, EHM_NEVER, EHM_NEVER},
        {EBT_VERTEX, 2, 1, EHM_STATIC, EHM_NEVER},
        {EBT_INDEX, 1, 2, EHM_NEVER, EHM_STATIC},
        {EBT_VERTEX_AND_INDEX, 2, 2, EHM_STATIC, EHM_STATIC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CMeshBuffer<video::S3DVertex> buffer;
        buffer.setDirty(c.type);
        buffer.setHardwareMappingHint(EHM_STATIC, c.type);
        EXPECT_EQ(buffer.getChangedID_Vertex(), c.vertexId);
        EXPECT_EQ(buffer.getChangedID_Index(), c.indexId);
        EXPECT_EQ(buffer.getHardwareMappingHint_Vertex(), c.vertexHint);
        EXPECT_EQ(buffer.getHardwareMappingHint_Index(), c.indexHint);
    }
}

TEST(MeshBuffer, ACopyHasEverythingButTheCountAndTheBinding)
{
    std::vector<std::string> log;
    CMeshBuffer<video::S3DVertex>* source = new CMeshBuffer<video::S3DVertex>();
    const std::vector<video::S3DVertex> v = quad<video::S3DVertex>();
    source->append(v.data(), 4, QUAD, 6);
    // Makes the two ids differ, so the copy can be seen to carry them over instead of starting
    // again at 1.
    source->setDirty(EBT_VERTEX);
    source->setHardwareMappingHint(EHM_DYNAMIC, EBT_INDEX);
    source->getMaterial().setMaterialType(video::EMT_TRANS_ADD);
    // Gives the material a texture matrix, so the pointer comparison below has something to tell
    // apart.
    source->getMaterial().getTextureMatrix(0).setTranslation(core::vector3df(1, 2, 3));
    // Raises the source's count to 2, so a count of 1 on the copy shows it was not copied. It also
    // calls for a second drop below.
    source->grab();
    *source->getDriverBinding() = new ProbeBinding(&log);

    CMeshBuffer<video::S3DVertex>* copy = new CMeshBuffer<video::S3DVertex>(*source);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(*copy->getDriverBinding(), nullptr);
    EXPECT_EQ(copy->getChangedID_Vertex(), 2u);
    EXPECT_EQ(copy->getChangedID_Index(), 1u);
    EXPECT_EQ(copy->getHardwareMappingHint_Index(), EHM_DYNAMIC);
    EXPECT_EQ(copy->getBoundingBox(), source->getBoundingBox());
    EXPECT_TRUE(copy->getMaterial() == source->getMaterial());
    EXPECT_NE(copy->getMaterial().getTextureMatrixPointer(0), source->getMaterial().getTextureMatrixPointer(0))
        << "texture matrices are duplicated";
    EXPECT_NE(copy->getVertices(), source->getVertices());
    EXPECT_EQ(indicesOf(copy), indicesOf(source));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(copy->Vertices[i], source->Vertices[i]);

    // The first drop undoes the grab, the second releases the creation reference and destroys the
    // source with its binding.
    source->drop();
    source->drop();
    EXPECT_EQ(log, (std::vector<std::string>{"binding onDelete", "binding destroyed"}));
    EXPECT_EQ(*copy->getPosition(3), v[3].Pos) << "the copy outlives its source";
    copy->drop();
    // The copy had no binding, so its end adds nothing to the log.
    EXPECT_EQ(log.size(), 2u);
}

TEST(MeshBuffer, TheLastDropTellsTheBindingThenDeletesItWithTheBuffer)
{
    std::vector<std::string> log;
    ProbeBuffer* buffer = new ProbeBuffer(&log);
    *buffer->getDriverBinding() = new ProbeBinding(&log);
    buffer->drop();
    // onDelete arrives while the buffer still exists; the binding itself goes last.
    EXPECT_EQ(log, (std::vector<std::string>{"binding onDelete", "buffer destroyed", "binding destroyed"}));
}

// A buffer holds vertices 0..65535 at most; appends that would number a vertex
// past that are refused whole, with a warning, instead of wrapping.
TEST(MeshBuffer, AppendsPastSixteenBitIndicesAreRefusedWhole)
{
    struct Case
    {
        const char* what;
        u32 before;       // vertices already in the buffer
        u32 added;        // vertices appended
        u16 highestIndex; // the last of the appended indices
        bool accepted;
    };
    // 65532 + 4 makes 65536 vertices, the last numbered 65535, while 65533 + 4 is one too many.
    // With 10 vertices before, index 65530 would become 65540, but 65525 becomes exactly 65535.
    // That last case is accepted although only 14 vertices exist: the limit is on the number, not
    // on whether the vertex is there.
    const Case cases[] = {
        {"the last vertex number fits", 65532, 4, 3, true},
        {"one vertex too many", 65533, 4, 3, false},
        {"an index past 65535", 10, 4, 65530, false},
        {"an index just at 65535", 10, 4, 65525, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMeshBuffer<video::S3DVertex> buffer;
        // Sets the count directly, bypassing append, so the box keeps its starting value for the
        // check below.
        buffer.Vertices.set_used(c.before);
        // An index already present must survive as 7, since only appended indices are shifted.
        buffer.Indices.push_back(7);
        const std::vector<video::S3DVertex> added(c.added, plainVertexAt<video::S3DVertex>(9, 9, 9));
        const u16 indices[3] = {0, 1, c.highestIndex};

        test::AttachedLogger log;
        buffer.append(added.data(), c.added, indices, 3);

        if (c.accepted) {
            EXPECT_EQ(buffer.getVertexCount(), c.before + c.added);
            EXPECT_EQ(indicesOf(&buffer),
                      (std::vector<u16>{7, static_cast<u16>(c.before), static_cast<u16>(c.before + 1),
                                        static_cast<u16>(c.before + c.highestIndex)}));
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(buffer.getVertexCount(), c.before);
            EXPECT_EQ(indicesOf(&buffer), std::vector<u16>{7});
            EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df()) << "the box stays too";
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, ELL_WARNING);
            EXPECT_NE(log.lines()[0].text.find("refused"), std::string::npos);
        }
    }
}

TEST(MeshBuffer, AppendsWithoutDataForTheirCountsAreRefused)
{
    CMeshBuffer<video::S3DVertex> buffer;
    const std::vector<video::S3DVertex> v = quad<video::S3DVertex>();
    buffer.append(v.data(), 4, QUAD, 6);

    test::AttachedLogger log;
    buffer.append(nullptr, 4, QUAD, 6);
    buffer.append(v.data(), 4, nullptr, 6);
    // Starts inside the buffer's own array but asks for vertices 2 to 4 when only 0 to 3 exist.
    buffer.append(&buffer.Vertices[2], 3, QUAD, 3);
    EXPECT_EQ(buffer.getVertexCount(), 4u);
    EXPECT_EQ(buffer.getIndexCount(), 6u);
    EXPECT_EQ(log.lines().size(), 3u);

    // A null index pointer is accepted here because its count is 0.
    buffer.append(v.data(), 4, nullptr, 0);
    EXPECT_EQ(buffer.getVertexCount(), 8u) << "vertices alone are fine";
}

} // namespace

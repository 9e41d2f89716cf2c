/*
 * Checks how vertex and index lists store records, convert between layouts and widths, grow and
 * shrink, and how a mesh buffer built on two such lists reads, marks and shares them. The vertex
 * helpers derive a whole record from one number k, so a test can rebuild the record it expects
 * instead of keeping a table. Rows of cases run in loops under SCOPED_TRACE, which names the
 * failing row. Buffers made with new are released with drop(), because they are reference counted
 * and the sharing test reads those counts directly.
 */
#include "scene/meshes/CDynamicMeshBuffer.h"
#include "scene/meshes/CIndexBuffer.h"
#include "scene/meshes/CVertexBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

// Four different components, so a colour copied with its bytes out of place does not compare
// equal.
const video::SColor SAND(255, 200, 150, 100);

// For k = 3 the position is (3, 4, 5) and the texture coordinates are (1.5, 0.75). Halves and
// quarters of small whole numbers are exact in f32, so the tests can compare without a tolerance.
video::S3DVertex standardVertex(f32 k)
{
    return video::S3DVertex(k, k + 1, k + 2, 0, 1, 0, SAND, k * 0.5f, k * 0.25f);
}

// The second pair is (7, 8) whatever k is. It is never zero, so a pair that was kept can be told
// from one that was cleared.
video::S3DVertex2TCoords twoCoordsVertex(f32 k)
{
    return video::S3DVertex2TCoords(standardVertex(k).Pos, standardVertex(k).Normal, SAND, standardVertex(k).TCoords,
                                    core::vector2df(7, 8));
}

// Tangent and binormal count from 1 to 6, so a swapped or shifted field shows in the comparison.
video::S3DVertexTangents tangentVertex(f32 k)
{
    const video::S3DVertex s = standardVertex(k);
    return video::S3DVertexTangents(s.Pos, s.Normal, SAND, s.TCoords, core::vector3df(1, 2, 3),
                                    core::vector3df(4, 5, 6));
}

// A record followed by bytes a copy of the larger layouts would read.
template <class T>
struct RecordBeforeNoise
{
    T record;
    // Declared after the record so that it follows it in memory. Reading 60 tangent bytes from a
    // 36-byte standard record runs 24 bytes on into these 32, and the nines then appear where
    // zeros are expected.
    f32 noise[8] = {9, 9, 9, 9, 9, 9, 9, 9};
};

// Compares through the base type, so a difference in the further fields goes unnoticed here. The
// layout tests pair it with extraFields for that reason.
void expectSameStandardPart(const video::S3DVertex& got, const video::S3DVertex& want)
{
    EXPECT_EQ(got.Pos, want.Pos);
    EXPECT_EQ(got.Normal, want.Normal);
    EXPECT_EQ(got.Color, want.Color);
    EXPECT_EQ(got.TCoords, want.TCoords);
}

// The fields beyond the S3DVertex part of element i, read as the layout it is.
std::vector<f32> extraFields(IVertexBuffer& b, u32 i)
{
    // pointer() carries no element type, so the cast has to follow getType(). With the wrong one,
    // element 1 would be looked for at the wrong byte: it starts at 44 for two coordinate pairs
    // and at 60 for tangents.
    switch (b.getType()) {
    case video::EVT_2TCOORDS: {
        const auto& v = static_cast<const video::S3DVertex2TCoords*>(b.pointer())[i];
        return {v.TCoords2.X, v.TCoords2.Y};
    }
    case video::EVT_TANGENTS: {
        const auto& v = static_cast<const video::S3DVertexTangents*>(b.pointer())[i];
        return {v.Tangent.X, v.Tangent.Y, v.Tangent.Z, v.Binormal.X, v.Binormal.Y, v.Binormal.Z};
    }
    default:
        // An empty result equals the empty vectors that the case tables give for standard lists.
        return {};
    }
}

// Appends records of the list's own type, with k equal to the element number when the list starts
// empty. A standard record would leave the further fields zero, and a later check could not tell
// kept from cleared.
void fillWithOwnLayout(IVertexBuffer& b, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        switch (b.getType()) {
        case video::EVT_2TCOORDS:
            b.push_back(twoCoordsVertex(static_cast<f32>(i)));
            break;
        case video::EVT_TANGENTS:
            b.push_back(tangentVertex(static_cast<f32>(i)));
            break;
        default:
            b.push_back(standardVertex(static_cast<f32>(i)));
        }
    }
}

} // namespace

TEST(VertexBuffer, ReportsTheStrideAndTypeOfItsLayoutAndStartsEmpty)
{
    struct Case
    {
        s32 asked;
        video::E_VERTEX_TYPE type;
        // A position and a normal of 12 bytes each, a 4-byte colour and an 8-byte coordinate pair
        // make 36. A second pair makes 44, and two further vectors on the standard part make 60.
        u32 stride;
    };
    // Component arrays have no record list: such a buffer holds standard vertices.
    const Case cases[] = {{0, video::EVT_STANDARD, 36},
                          {1, video::EVT_2TCOORDS, 44},
                          {2, video::EVT_TANGENTS, 60},
                          {3, video::EVT_STANDARD, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        CVertexBuffer* b = new CVertexBuffer(static_cast<video::E_VERTEX_TYPE>(c.asked));
        EXPECT_EQ(b->getType(), c.type);
        EXPECT_EQ(b->stride(), c.stride);
        EXPECT_EQ(b->size(), 0u);
        EXPECT_EQ(b->getHardwareMappingHint(), EHM_NEVER);
        EXPECT_EQ(b->getChangedID(), 1u);
        EXPECT_EQ(b->getData(), b->pointer());
        b->drop();
    }
}

TEST(IndexBuffer, ReportsTheWidthOfItsTypeAndAnyOtherValueIsSixteenBits)
{
    struct Case
    {
        s32 asked;
        video::E_INDEX_TYPE type;
        u32 stride;
    };
    const Case cases[] = {{0, video::EIT_16BIT, 2}, {1, video::EIT_32BIT, 4}, {5, video::EIT_16BIT, 2},
                          {-1, video::EIT_16BIT, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        CIndexBuffer* b = new CIndexBuffer(static_cast<video::E_INDEX_TYPE>(c.asked));
        EXPECT_EQ(b->getType(), c.type);
        EXPECT_EQ(b->stride(), c.stride);
        EXPECT_EQ(b->size(), 0u);
        EXPECT_EQ(b->getChangedID(), 1u);

        // Starts at 32 bits so that falling back to 16 is visible as a change: asking for 5 has to
        // narrow this list, not leave it alone.
        CIndexBuffer* set = new CIndexBuffer(video::EIT_32BIT);
        set->setType(static_cast<video::E_INDEX_TYPE>(c.asked));
        EXPECT_EQ(set->getType(), c.type);
        EXPECT_EQ(set->stride(), c.stride);
        set->drop();
        b->drop();
    }
}

TEST(IndexBuffer, SixteenBitListsKeepTheLowBitsOfEveryValueEnteredAnyWay)
{
    CIndexBuffer b(video::EIT_16BIT);
    // 70000 - 65536 = 4464, the part that fits in 16 bits.
    b.push_back(70000);
    EXPECT_EQ(b[0], 4464u);
    EXPECT_EQ(b.getLast(), 4464u);
    EXPECT_EQ(static_cast<const u16*>(b.pointer())[0], 4464);

    b.push_back(1);
    // The sum is 131071, whose low 16 bits are all set, so 65535 remains.
    b.setValue(1, 65536 + 65535);
    EXPECT_EQ(b[1], 65535u);

    CIndexBuffer wide(video::EIT_32BIT);
    wide.push_back(70000);
    EXPECT_EQ(wide[0], 70000u);
    EXPECT_EQ(static_cast<const u32*>(wide.pointer())[0], 70000u);
}

TEST(IndexBuffer, WideningKeepsTheValuesAndNarrowingCutsTheirHighBits)
{
    CIndexBuffer b(video::EIT_16BIT);
    b.push_back(1);
    b.push_back(65535);
    // 65535 has its top bit set as a 16-bit value. It has to come back as 65535, which a
    // sign-extending copy would not give.
    b.setType(video::EIT_32BIT);
    EXPECT_EQ(b.getType(), video::EIT_32BIT);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0], 1u);
    EXPECT_EQ(b[1], 65535u);

    // This value fits only while the list is wide. Narrowing then cuts it to 4464 and leaves the
    // two smaller values as they were.
    b.push_back(70000);
    b.setType(video::EIT_16BIT);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], 1u);
    EXPECT_EQ(b[1], 65535u);
    EXPECT_EQ(b[2], 4464u);
}

TEST(VertexBuffer, ChangingTheLayoutKeepsWhatBothLayoutsHoldAndZeroesTheRest)
{
    struct Case
    {
        video::E_VERTEX_TYPE from;
        video::E_VERTEX_TYPE to;
        std::vector<f32> extra; // of element 1 after the change
    };
    const Case cases[] = {
        {video::EVT_2TCOORDS, video::EVT_STANDARD, {}},
        {video::EVT_TANGENTS, video::EVT_STANDARD, {}},
        {video::EVT_STANDARD, video::EVT_2TCOORDS, {0, 0}},
        {video::EVT_STANDARD, video::EVT_TANGENTS, {0, 0, 0, 0, 0, 0}},
        {video::EVT_2TCOORDS, video::EVT_TANGENTS, {0, 0, 0, 0, 0, 0}},
        {video::EVT_TANGENTS, video::EVT_2TCOORDS, {0, 0}},
        // The same layout is carried over whole, not just its S3DVertex part.
        {video::EVT_2TCOORDS, video::EVT_2TCOORDS, {7, 8}},
        {video::EVT_TANGENTS, video::EVT_TANGENTS, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        CVertexBuffer b(c.from);
        fillWithOwnLayout(b, 3);
        b.setType(c.to);
        EXPECT_EQ(b.getType(), c.to);
        ASSERT_EQ(b.size(), 3u);
        for (u32 i = 0; i < 3; ++i)
            expectSameStandardPart(b[i], standardVertex(static_cast<f32>(i)));
        // Element 1 is looked at because a conversion stepping by the wrong stride would still get
        // element 0 right.
        EXPECT_EQ(extraFields(b, 1), c.extra);
    }
}

TEST(VertexBuffer, AnUnknownTypeKeepsTheVertices)
{
    // A list with a second pair is used so that a silent fall back to standard vertices would lose
    // (7, 8) and be noticed.
    CVertexBuffer b(video::EVT_2TCOORDS);
    fillWithOwnLayout(b, 2);
    b.setType(video::EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(b.getType(), video::EVT_2TCOORDS);
    ASSERT_EQ(b.size(), 2u);
    expectSameStandardPart(b[1], standardVertex(1));
    EXPECT_EQ(extraFields(b, 1), (std::vector<f32>{7, 8}));
}

TEST(VertexBuffer, EachRecordPushedCopiesOnlyWhatItAndTheListBothHold)
{
    const RecordBeforeNoise<video::S3DVertex> standard{standardVertex(2)};
    const RecordBeforeNoise<video::S3DVertex2TCoords> twoCoords{twoCoordsVertex(2)};
    const RecordBeforeNoise<video::S3DVertexTangents> tangents{tangentVertex(2)};

    struct Case
    {
        video::E_VERTEX_TYPE list;
        std::vector<f32> extra[3]; // after pushing standard, two-coordinate, tangent records
    };
    // Pushing a tangent record into a two-coordinate list expects zeros: the tangent's first
    // floats, 1 and 2, are another field and must not turn up as a second pair.
    const std::vector<f32> none, zero2{0, 0}, zero6{0, 0, 0, 0, 0, 0};
    const Case cases[] = {
        {video::EVT_STANDARD, {none, none, none}},
        {video::EVT_2TCOORDS, {zero2, {7, 8}, zero2}},
        {video::EVT_TANGENTS, {zero6, zero6, {1, 2, 3, 4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CVertexBuffer b(c.list);
        // The overload follows the static type of the record, so these three calls take three
        // different copying paths into the same list.
        b.push_back(standard.record);
        b.push_back(twoCoords.record);
        b.push_back(tangents.record);
        ASSERT_EQ(b.size(), 3u);
        for (u32 i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            expectSameStandardPart(b[i], standardVertex(2));
            EXPECT_EQ(extraFields(b, i), c.extra[i]);
        }
        expectSameStandardPart(b.getLast(), standardVertex(2));
    }
}

TEST(DynamicBuffers, SetUsedNeverShrinksTheStorageAndReallocateCutsTheCount)
{
    CVertexBuffer vertices(video::EVT_TANGENTS);
    CIndexBuffer indices(video::EIT_32BIT);

    vertices.set_used(10);
    indices.set_used(10);
    EXPECT_EQ(vertices.size(), 10u);
    EXPECT_EQ(vertices.allocated_size(), 10u);
    EXPECT_EQ(indices.size(), 10u);
    EXPECT_EQ(indices.allocated_size(), 10u);
    // Freshly allocated storage is zero.
    EXPECT_EQ(vertices[9].Pos, core::vector3df(0, 0, 0));
    EXPECT_EQ(indices[9], 0u);

    // Lowering the count to 4 keeps room for 10.
    vertices.set_used(4);
    indices.set_used(4);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices.allocated_size(), 10u);
    EXPECT_EQ(indices.size(), 4u);
    EXPECT_EQ(indices.allocated_size(), 10u);

    // Asking for less room than the 4 elements in use cuts the count along with the storage.
    vertices.reallocate(2);
    indices.reallocate(2);
    EXPECT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices.allocated_size(), 2u);
    EXPECT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices.allocated_size(), 2u);
}

TEST(DynamicMeshBuffer, StartsWithTheUnitBoxAndBuffersOfTheTypesAsked)
{
    CDynamicMeshBuffer* mb = new CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_32BIT);
    EXPECT_EQ(mb->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(mb->getPrimitiveType(), video::EPT_TRIANGLES);
    EXPECT_EQ(mb->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(mb->getIndexType(), video::EIT_32BIT);
    EXPECT_EQ(mb->getVertexCount(), 0u);
    EXPECT_EQ(mb->getIndexCount(), 0u);
    EXPECT_EQ(mb->getChangedID_Vertex(), 1u);
    EXPECT_EQ(mb->getChangedID_Index(), 1u);
    EXPECT_EQ(mb->getHardwareMappingHint_Vertex(), EHM_NEVER);
    EXPECT_EQ(mb->getHardwareMappingHint_Index(), EHM_NEVER);
    // A count of 1 means the mesh buffer is the only holder of each list it made.
    EXPECT_EQ(mb->getVertexBuffer().getReferenceCount(), 1);
    EXPECT_EQ(mb->getIndexBuffer().getReferenceCount(), 1);
    mb->drop();
}

TEST(DynamicMeshBuffer, ReadsVerticesAndIndicesThroughItsBuffers)
{
    CDynamicMeshBuffer mb(video::EVT_2TCOORDS, video::EIT_32BIT);
    mb.getVertexBuffer().push_back(twoCoordsVertex(0));
    mb.getVertexBuffer().push_back(twoCoordsVertex(3));
    mb.getIndexBuffer().push_back(70000);

    EXPECT_EQ(mb.getVertexCount(), 2u);
    EXPECT_EQ(mb.getVertices(), mb.getVertexBuffer().getData());
    EXPECT_EQ(*mb.getPosition(1), core::vector3df(3, 4, 5));
    EXPECT_EQ(*mb.getNormal(1), core::vector3df(0, 1, 0));
    // This is the first pair of the k = 3 record. Its second pair is (7, 8), so the next check
    // shows that asking for set 1 does not reach it.
    const core::vector2df first = *mb.getTCoords(1, 0);
    EXPECT_EQ(first, core::vector2df(1.5f, 0.75f));
    // Every set answers the first pair.
    EXPECT_EQ(*mb.getTCoords(1, 1), first);

    EXPECT_EQ(mb.getIndexCount(), 1u);
    // The list holds 32-bit values, so the pointer has to be reinterpreted before reading; 70000
    // does not fit in 16 bits.
    EXPECT_EQ(reinterpret_cast<const u32*>(mb.getIndices())[0], 70000u);

    // Appending is not how these buffers are filled.
    const u16 index = 0;
    mb.append(mb.getVertices(), 1, &index, 1);
    EXPECT_EQ(mb.getVertexCount(), 2u);
    EXPECT_EQ(mb.getIndexCount(), 1u);
}

TEST(DynamicMeshBuffer, RecalculatesItsBoxFromThePositions)
{
    CDynamicMeshBuffer mb(video::EVT_STANDARD, video::EIT_16BIT);
    // With no vertices the box collapses to the origin and the unit box from construction is gone.
    mb.recalculateBoundingBox();
    EXPECT_EQ(mb.getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));

    mb.getVertexBuffer().push_back(standardVertex(2));
    // The two positions are (2, 3, 4) and (-1, 0, 1). The box takes the smaller and larger value
    // on each axis.
    mb.getVertexBuffer().push_back(standardVertex(-1));
    mb.recalculateBoundingBox();
    EXPECT_EQ(mb.getBoundingBox(), core::aabbox3df(-1, 0, 1, 2, 3, 4));

    mb.setBoundingBox(core::aabbox3df(5, 5, 5, 6, 6, 6));
    EXPECT_EQ(mb.getBoundingBox(), core::aabbox3df(5, 5, 5, 6, 6, 6));
}

TEST(DynamicMeshBuffer, DirtyMarksAndHintsGoToTheBuffersTheSelectorNames)
{
    struct Case
    {
        E_BUFFER_TYPE buffer;
        bool vertex, index;
    };
    const Case cases[] = {{EBT_NONE, false, false},
                          {EBT_VERTEX, true, false},
                          {EBT_INDEX, false, true},
                          {EBT_VERTEX_AND_INDEX, true, true},
                          {static_cast<E_BUFFER_TYPE>(7), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        // A new mesh buffer for each row, so both change counters start at 1 and a single mark
        // gives 2.
        CDynamicMeshBuffer mb(video::EVT_STANDARD, video::EIT_16BIT);
        mb.setDirty(c.buffer);
        EXPECT_EQ(mb.getChangedID_Vertex(), c.vertex ? 2u : 1u);
        EXPECT_EQ(mb.getChangedID_Index(), c.index ? 2u : 1u);

        mb.setHardwareMappingHint(EHM_STREAM, c.buffer);
        EXPECT_EQ(mb.getHardwareMappingHint_Vertex(), c.vertex ? EHM_STREAM : EHM_NEVER);
        EXPECT_EQ(mb.getHardwareMappingHint_Index(), c.index ? EHM_STREAM : EHM_NEVER);
    }
}

TEST(DynamicMeshBuffer, SharesBuffersByReferenceAndSwitchesLayoutsUnderneath)
{
    CDynamicMeshBuffer* a = new CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_16BIT);
    CDynamicMeshBuffer* b = new CDynamicMeshBuffer(video::EVT_TANGENTS, video::EIT_32BIT);
    // A plain reference takes no count of its own, so the list stays valid only while a or b holds
    // it.
    IVertexBuffer& shared = a->getVertexBuffer();
    shared.push_back(standardVertex(1));

    b->setVertexBuffer(&shared);
    EXPECT_EQ(shared.getReferenceCount(), 2);
    EXPECT_EQ(&b->getVertexBuffer(), &shared);
    // Setting the buffer a holder already has keeps its one reference.
    b->setVertexBuffer(&shared);
    EXPECT_EQ(shared.getReferenceCount(), 2);

    // Destroys a and gives up its hold on the list. The uses of shared below depend on b still
    // holding it.
    a->drop();
    EXPECT_EQ(shared.getReferenceCount(), 1);
    EXPECT_EQ(b->getVertexType(), video::EVT_STANDARD);
    // The mesh buffer reports the new type without being told, since it asks the list it holds.
    shared.setType(video::EVT_2TCOORDS);
    EXPECT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
    EXPECT_EQ(*b->getPosition(0), core::vector3df(1, 2, 3));

    CIndexBuffer* narrow = new CIndexBuffer(video::EIT_16BIT);
    b->setIndexBuffer(narrow);
    // The creator's reference goes only after b has taken its own. Dropped first, the list would
    // be destroyed before b could hold it.
    narrow->drop();
    EXPECT_EQ(b->getIndexType(), video::EIT_16BIT);
    EXPECT_EQ(narrow->getReferenceCount(), 1);
    b->drop();
}

/*
 * Checks the manipulator operations that build a new mesh from an existing one: plain copies,
 * two-coordinate and tangent versions, unique corners, welding and wrapping as an animated mesh.
 * Tests fill the fixture's source mesh with small buffers, convert it and compare the vertices,
 * indices, boxes and materials of the result with the source. Buffers an operation cannot handle
 * are left out of the result, so buffer numbers in source and result may differ. Every result
 * belongs to the test, which drops it itself or leaves it to the fixture.
 */
#include "ManipulatorMeshes.h"
#include "RecordingLogger.h"
#include "engine/video/TestTexture.h"

#include "scene/meshes/CMeshManipulator.h"
#include "scene/meshes/SAnimatedMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::addBuffer;
using test::indicesOf;
using test::Near;
using test::vertexAt;

namespace {

using core::vector2df;
using core::vector3df;
using Vertex = video::S3DVertex;
using TwoCoords = video::S3DVertex2TCoords;
using Tangents = video::S3DVertexTangents;

// Two triangles that share vertices 0 and 2: six indices for four vertices, so an operation that
// makes one vertex per index turns 4 vertices into 6.
const std::vector<u16> QUAD_INDICES = {0, 1, 2, 0, 2, 3};

// The quad (0,0,0)..(1,1,0), each vertex with a colour, a normal and
// coordinates of its own.
template <class T>
std::vector<T> quadVertices()
{
    // Vertex 2, for example, lies at (1,1,0) with a normal of length 3 along Z, the colour
    // 0xFF000002 and the coordinates (1,11). As no two vertices agree, one taken for another shows
    // in a comparison.
    std::vector<T> quad;
    const f32 xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (u32 v = 0; v < 4; ++v)
        quad.push_back(vertexAt<T>(vector3df(xy[v][0], xy[v][1], 0), vector3df(0, 0, 1).normalize() * f32(v + 1),
                                   video::SColor(0xFF000000 | v), vector2df(xy[v][0], xy[v][1] + 10)));
    return quad;
}

// Holds one source mesh and at most one result for each test. A test that makes several results in
// a loop keeps them in locals and drops each itself, because TearDown releases only the last
// pointer stored in Result.
class MeshConversions : public testing::Test
{
protected:
    // The quad in a buffer of the source's own, with a box and a material
    // that show whether they were carried over.
    template <class T>
    CMeshBuffer<T>* addQuad()
    {
        CMeshBuffer<T>* b = addBuffer<T>(Source, quadVertices<T>(), QUAD_INDICES);
        // Far larger than the quad, which spans 0 to 1: a box worked out from the vertices would
        // differ, so finding this one in a result proves that it was copied.
        b->setBoundingBox(core::aabbox3df(-7, -7, -7, 7, 7, 7));
        b->Material.setMaterialType(video::EMT_TRANS_ADD);
        b->Material.setTexture(0, Texture);
        return b;
    }

    void TearDown() override
    {
        // Stays null in tests that never store a result.
        if (Result)
            Result->drop();
        Texture->drop();
    }

    const CMeshManipulator Manipulator;
    SMesh Source;
    // The fixture's own reference; materials that use the texture add theirs.
    test::TestTexture* Texture = new test::TestTexture("quad.png");
    SMesh* Result = nullptr;
};

// The vertices of a result buffer, as records of T.
template <class T>
const T* records(const IMeshBuffer* buffer)
{
    // The cast is not checked and the pointer steps by the size of T, so the buffer's vertex type
    // has to be known before the records are read.
    return static_cast<const T*>(buffer->getVertices());
}

TEST_F(MeshConversions, EveryOperationButTheAnimatedMeshAnswersNullForNull)
{
    EXPECT_EQ(Manipulator.createMeshCopy(nullptr), nullptr);
    EXPECT_EQ(Manipulator.createMeshWith2TCoords(nullptr), nullptr);
    EXPECT_EQ(Manipulator.createMeshWithTangents(nullptr, true, true, true), nullptr);
    EXPECT_EQ(Manipulator.createMeshUniquePrimitives(nullptr), nullptr);
    EXPECT_EQ(Manipulator.createMeshWelded(nullptr, 1), nullptr);

    // The exception: null gives a mesh without frames and with an empty box at the origin, which
    // the caller still has to drop.
    SAnimatedMesh* animated = Manipulator.createAnimatedMesh(nullptr, EAMT_UNKNOWN);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->getFrameCount(), 0u);
    EXPECT_EQ(animated->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    animated->drop();
}

TEST_F(MeshConversions, ACopyHasNewBuffersEqualToTheSourceAndLeavesTheSourceCounts)
{
    CMeshBuffer<Vertex>* first = addQuad<Vertex>();
    CMeshBuffer<Vertex>* second = addBuffer<Vertex>(Source, {vertexAt<Vertex>({3, 3, 3})}, {0, 0, 0});
    first->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX);
    // Raises the index change count from its starting value of 1 to 2, the value the copy is
    // expected to carry.
    first->setDirty(EBT_INDEX);
    // Matches neither buffer's box, so an equal box in the result must come from the source mesh.
    Source.setBoundingBox(core::aabbox3df(1, 2, 3, 4, 5, 6));

    Result = Manipulator.createMeshCopy(&Source);

    ASSERT_EQ(Result->getMeshBufferCount(), 2u);
    EXPECT_EQ(Result->getReferenceCount(), 1);
    EXPECT_EQ(Result->getBoundingBox(), Source.getBoundingBox());
    EXPECT_EQ(first->getReferenceCount(), 1) << "the source buffers are only read";
    EXPECT_EQ(second->getReferenceCount(), 1);
    // One reference each for the fixture, the source material and the copied material.
    EXPECT_EQ(Texture->getReferenceCount(), 3) << "the copied material holds the texture too";
    const IMeshBuffer* copy = Result->getMeshBuffer(0u);
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->getReferenceCount(), 1) << "held by the new mesh only";
    EXPECT_EQ(copy->getVertexType(), video::EVT_STANDARD);
    EXPECT_EQ(std::vector<Vertex>(records<Vertex>(copy), records<Vertex>(copy) + 4), quadVertices<Vertex>());
    EXPECT_EQ(indicesOf(copy), QUAD_INDICES);
    EXPECT_TRUE(copy->getMaterial() == first->getMaterial());
    EXPECT_EQ(copy->getBoundingBox(), first->getBoundingBox());
    EXPECT_EQ(copy->getHardwareMappingHint_Vertex(), EHM_STATIC);
    EXPECT_EQ(copy->getChangedID_Index(), 2u);
    // The second buffer must come through too, and in its place.
    EXPECT_EQ(*Result->getMeshBuffer(1u)->getPosition(0), vector3df(3, 3, 3));
}

TEST_F(MeshConversions, CopiesKeepEachVertexTypeAndSkipOthers)
{
    addQuad<TwoCoords>();
    // Sits between two buffers of known types. It gets no counterpart, so the third source buffer
    // becomes the second of the result.
    test::UnknownTypeBuffer* unknown = new test::UnknownTypeBuffer();
    Source.addMeshBuffer(unknown);
    unknown->drop();
    // The tangent lies beyond the fields of a standard vertex, and vertex 3 is the last, so a copy
    // cut short in either direction would lose it.
    addQuad<Tangents>()->Vertices[3].Tangent.set(1, 2, 3);

    Result = Manipulator.createMeshCopy(&Source);

    ASSERT_EQ(Result->getMeshBufferCount(), 2u);
    const IMeshBuffer* two = Result->getMeshBuffer(0u);
    const IMeshBuffer* tangents = Result->getMeshBuffer(1u);
    ASSERT_EQ(two->getVertexType(), video::EVT_2TCOORDS);
    ASSERT_EQ(tangents->getVertexType(), video::EVT_TANGENTS);
    EXPECT_EQ(std::vector<TwoCoords>(records<TwoCoords>(two), records<TwoCoords>(two) + 4),
              quadVertices<TwoCoords>());
    EXPECT_EQ(records<Tangents>(tangents)[3].Tangent, vector3df(1, 2, 3));
}

TEST_F(MeshConversions, TwoCoordinateVerticesComeOnePerIndexWithoutNormals)
{
    // Corner 4 of the result, for example, comes from QUAD_INDICES[4] = 2: position (1,1,0), the
    // coordinates (1,11) in both sets and a zero normal, although the source normal has length 3.
    addQuad<Vertex>();
    TwoCoords whole = vertexAt<TwoCoords>({5, 5, 5}, {0, 1, 0}, video::SColor(0xFF123456), {1, 2});
    whole.TCoords2.set(3, 4);
    // One vertex named three times becomes three vertices; the last is compared below, normal and
    // second coordinates included.
    addBuffer<TwoCoords>(Source, {whole}, {0, 0, 0});

    Result = Manipulator.createMeshWith2TCoords(&Source);

    ASSERT_EQ(Result->getMeshBufferCount(), 2u);
    const IMeshBuffer* quad = Result->getMeshBuffer(0u);
    ASSERT_EQ(quad->getVertexType(), video::EVT_2TCOORDS);
    ASSERT_EQ(quad->getVertexCount(), 6u);
    const std::vector<Vertex> source = quadVertices<Vertex>();
    for (u32 i = 0; i < 6; ++i) {
        const TwoCoords& v = records<TwoCoords>(quad)[i];
        const Vertex& from = source[QUAD_INDICES[i]];
        EXPECT_EQ(v.Pos, from.Pos) << i;
        EXPECT_EQ(v.Color, from.Color) << i;
        EXPECT_EQ(v.TCoords, from.TCoords) << i;
        EXPECT_EQ(v.TCoords2, from.TCoords) << i;
        EXPECT_EQ(v.Normal, vector3df(0, 0, 0)) << i;
    }
    EXPECT_EQ(indicesOf(quad), (std::vector<u16>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(quad->getBoundingBox(), core::aabbox3df(-7, -7, -7, 7, 7, 7)) << "the source buffer's box";
    EXPECT_EQ(quad->getMaterial().getMaterialType(), video::EMT_TRANS_ADD);
    EXPECT_EQ(records<TwoCoords>(Result->getMeshBuffer(1u))[2], whole) << "a two-set vertex comes whole";
}

TEST_F(MeshConversions, UniquePrimitivesCopyWholeRecordsForEveryCorner)
{
    // Marks a field that only tangent vertices have, so that whole records are compared and not
    // just the common part.
    addQuad<Tangents>()->Vertices[2].Binormal.set(0, 0, 9);
    // Four indices make one whole triangle, 3, 2, 1, and leave one over. The result has three
    // corners, the first of them a copy of source vertex 3.
    CMeshBuffer<Vertex>* ragged = addBuffer<Vertex>(Source, quadVertices<Vertex>(), {3, 2, 1, 0});

    Result = Manipulator.createMeshUniquePrimitives(&Source);

    ASSERT_EQ(Result->getMeshBufferCount(), 2u);
    const IMeshBuffer* quad = Result->getMeshBuffer(0u);
    ASSERT_EQ(quad->getVertexType(), video::EVT_TANGENTS);
    ASSERT_EQ(quad->getVertexCount(), 6u);
    const CMeshBuffer<Tangents>* source = static_cast<CMeshBuffer<Tangents>*>(Source.getMeshBuffer(0u));
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(records<Tangents>(quad)[i], source->Vertices[QUAD_INDICES[i]]) << i;
    EXPECT_EQ(indicesOf(quad), (std::vector<u16>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(quad->getBoundingBox(), source->getBoundingBox());

    const IMeshBuffer* whole = Result->getMeshBuffer(1u);
    EXPECT_EQ(indicesOf(whole), (std::vector<u16>{0, 1, 2})) << "the trailing part of a triangle is left";
    EXPECT_EQ(records<Vertex>(whole)[0], ragged->Vertices[3]);
}

TEST_F(MeshConversions, WeldingMergesRepeatsAndRedirectsTheIndices)
{
    const std::vector<Vertex> abcd = quadVertices<Vertex>();
    const Vertex &a = abcd[0], &b = abcd[1], &c = abcd[2], &d = abcd[3];
    // Vertices 3 and 4 repeat 0 and 2. The old numbers 0 to 5 are redirected to 0, 1, 2, 0, 2, 3,
    // and since the indices run from 0 to 5 they come out as exactly that list.
    CMeshBuffer<Vertex>* source = addBuffer<Vertex>(Source, {a, b, c, a, c, d}, {0, 1, 2, 3, 4, 5});
    source->Material.setMaterialType(video::EMT_TRANS_ADD);
    // Both vertices merge into number 0, so every index becomes 0. Redirections left over from the
    // first buffer would send index 1 to vertex 1, which this result lacks.
    addBuffer<Vertex>(Source, {d, d}, {1, 0, 1});
    Source.setBoundingBox(core::aabbox3df(1, 2, 3, 4, 5, 6));

    Result = Manipulator.createMeshWelded(&Source, 0);

    ASSERT_EQ(Result->getMeshBufferCount(), 2u);
    const IMeshBuffer* welded = Result->getMeshBuffer(0u);
    EXPECT_EQ(std::vector<Vertex>(records<Vertex>(welded), records<Vertex>(welded) + welded->getVertexCount()),
              (std::vector<Vertex>{a, b, c, d}));
    EXPECT_EQ(indicesOf(welded), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(welded->getBoundingBox(), source->getBoundingBox());
    EXPECT_EQ(welded->getMaterial().getMaterialType(), video::EMT_TRANS_ADD);
    EXPECT_EQ(Result->getBoundingBox(), Source.getBoundingBox());
    EXPECT_EQ(indicesOf(Result->getMeshBuffer(1u)), (std::vector<u16>{0, 0, 0}))
        << "redirections start afresh for each buffer";
}

// One comparison of two vertices that start equal: the second is altered by the change and the
// pair is then welded with the tolerance. The last field tells whether one vertex is expected or
// two.
struct WeldCase
{
    const char* name;
    f32 tolerance;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*change)(Tangents&);
    bool welded;
};

TEST_F(MeshConversions, WeldingComparesEveryPartWithItsOwnLimit)
{
    // Positions, normals, tangents and binormals are held against the tolerance given. The
    // tolerance of 100 in the colour and coordinate rows would let any of those pass, so the two
    // vertices stay apart only because colours must be equal and coordinates have a small limit of
    // their own.
    const WeldCase cases[] = {
        {"equal", 0, [](Tangents&) {}, true},
        {"position within the tolerance", 0.01f, [](Tangents& v) { v.Pos.X += 0.005f; }, true},
        {"position past the tolerance", 0.01f, [](Tangents& v) { v.Pos.Z += 0.02f; }, false},
        {"normal within the tolerance", 0.1f, [](Tangents& v) { v.Normal.Y -= 0.05f; }, true},
        {"normal past the tolerance", 0.1f, [](Tangents& v) { v.Normal.Y -= 0.2f; }, false},
        {"colour alone", 100, [](Tangents& v) { v.Color.setAlpha(0xFE); }, false},
        {"coordinates by 0.00001, whatever the tolerance", 100, [](Tangents& v) { v.TCoords.Y += 0.00001f; },
         false},
        {"tangent within the tolerance", 0.1f, [](Tangents& v) { v.Tangent.X += 0.05f; }, true},
        {"tangent past the tolerance", 0.1f, [](Tangents& v) { v.Tangent.X += 0.2f; }, false},
        {"binormal past the tolerance", 0.1f, [](Tangents& v) { v.Binormal.Z -= 0.2f; }, false},
    };
    for (const WeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh mesh;
        Tangents first = vertexAt<Tangents>({1, 2, 3}, {0, 0, 1}, video::SColor(0xFF102030), {0.5f, 0.25f});
        first.Tangent.set(1, 0, 0);
        first.Binormal.set(0, 1, 0);
        // Copied after the tangent and binormal are set, so the change is the only difference
        // between the two.
        Tangents second = first;
        c.change(second);
        addBuffer<Tangents>(mesh, {first, second}, {0, 1, 1});

        SMesh* welded = Manipulator.createMeshWelded(&mesh, c.tolerance);
        EXPECT_EQ(welded->getMeshBuffer(0u)->getVertexCount(), c.welded ? 1u : 2u);
        welded->drop();
    }
}

TEST_F(MeshConversions, WeldingComparesSecondCoordinatesClosely)
{
    TwoCoords first = vertexAt<TwoCoords>({0, 0, 0});
    TwoCoords second = first;
    // The limit for second coordinates lies between the two steps: 0.00001 keeps the second vertex
    // apart, while 0.0000001 lets the third merge with the first. The indices 0, 1, 2 thus become
    // 0, 1, 0, even with a tolerance of 100.
    second.TCoords2.X += 0.00001f;
    TwoCoords third = first;
    third.TCoords2.X += 0.0000001f;
    addBuffer<TwoCoords>(Source, {first, second, third}, {0, 1, 2});

    Result = Manipulator.createMeshWelded(&Source, 100);

    EXPECT_EQ(indicesOf(Result->getMeshBuffer(0u)), (std::vector<u16>{0, 1, 0}));
}

TEST_F(MeshConversions, WeldingRefusesBuffersItCannotRedirectAndGoesOn)
{
    // Must exist before the weld, since the checks at the end read the messages it caught.
    test::AttachedLogger log;
    test::UnknownTypeBuffer* unknown = new test::UnknownTypeBuffer();
    Source.addMeshBuffer(unknown);
    unknown->drop();
    // One more vertex than 16-bit redirections number.
    addBuffer<Vertex>(Source, std::vector<Vertex>(65537, vertexAt<Vertex>({0, 0, 0})), {0, 1, 2});
    // The buffer has vertex 0 only, so index 1 has nothing to be redirected to.
    addBuffer<Vertex>(Source, {vertexAt<Vertex>({0, 0, 0})}, {0, 0, 1});
    // The most they number, all equal: one vertex.
    addBuffer<Vertex>(Source, std::vector<Vertex>(65536, vertexAt<Vertex>({4, 4, 4})), {65535, 0, 1});

    Result = Manipulator.createMeshWelded(&Source, 0);

    ASSERT_EQ(Result->getMeshBufferCount(), 1u) << "only the buffer of the most vertices is welded";
    EXPECT_EQ(Result->getMeshBuffer(0u)->getVertexCount(), 1u);
    EXPECT_EQ(indicesOf(Result->getMeshBuffer(0u)), (std::vector<u16>{0, 0, 0}));
    // One line for each refused buffer, in the order of the source: unknown type, too many
    // vertices, missing vertex.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "Cannot create welded mesh, vertex type unsupported");
    EXPECT_EQ(log.lines()[0].level, ELL_ERROR);
    EXPECT_EQ(log.lines()[1].hint, "more vertices than 16-bit indices reach");
    EXPECT_EQ(log.lines()[2].hint, "an index names a vertex the buffer lacks");
}

TEST_F(MeshConversions, BuffersThatWouldOverflowOneVertexPerIndexGetNoCounterpart)
{
    const std::vector<Vertex> triangle = {vertexAt<Vertex>({0, 0, 0}), vertexAt<Vertex>({1, 0, 0}),
                                          vertexAt<Vertex>({0, 1, 0})};
    std::vector<u16> most;
    // 65535 indices are 21845 whole triangles. That is the largest whole number of triangles whose
    // corners 16-bit indices can number, the last corner being 65534.
    for (u32 i = 0; i < 65535; ++i)
        most.push_back(static_cast<u16>(i % 3));
    std::vector<u16> tooMany = most;
    // One more triangle makes 65538 corners, whose numbers would run up to 65537 and no longer fit
    // into 16 bits.
    tooMany.insert(tooMany.end(), {0, 1, 2});
    addBuffer<Vertex>(Source, triangle, tooMany);
    // Index 3 is one past the three vertices.
    addBuffer<Vertex>(Source, triangle, {0, 1, 3});
    addBuffer<Vertex>(Source, triangle, most);

    for (int operation = 0; operation < 3; ++operation) {
        SCOPED_TRACE(operation);
        // A new logger for each operation, so that the two expected lines are counted afresh.
        test::AttachedLogger log;
        SMesh* result = operation == 0   ? Manipulator.createMeshWith2TCoords(&Source)
                        : operation == 1 ? Manipulator.createMeshWithTangents(&Source, true, true, true)
                                         : Manipulator.createMeshUniquePrimitives(&Source);
        ASSERT_EQ(result->getMeshBufferCount(), 1u);
        const IMeshBuffer* kept = result->getMeshBuffer(0u);
        EXPECT_EQ(kept->getVertexCount(), 65535u);
        // Each corner has its own vertex, so the last index equals its position.
        EXPECT_EQ(kept->getIndices()[65534], 65534u);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].hint, "more vertices than 16-bit indices reach");
        EXPECT_EQ(log.lines()[1].hint, "an index names a vertex the buffer lacks");
        result->drop();
    }
}

TEST_F(MeshConversions, TangentsOfTheUnitTriangleFollowItsTextureAxes)
{
    vector3df normal, tangent, binormal;
    // The first texture coordinate grows along X and the second along Y. The tangent follows the
    // first, whereas the binormal comes out as -Y, opposite to the growth of the second.
    CMeshManipulator::calculateTangents(normal, tangent, binormal, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 0},
                                        {0, 1});
    EXPECT_TRUE(Near(normal, {0, 0, 1}));
    EXPECT_TRUE(Near(tangent, {1, 0, 0}));
    EXPECT_TRUE(Near(binormal, {0, -1, 0}));

    // The source normals point along X, which is wrong for a triangle in the XY plane; only a
    // recalculation can turn them to +Z.
    addBuffer<Vertex>(Source,
                      {vertexAt<Vertex>({0, 0, 0}, {1, 0, 0}, {}, {0, 0}),
                       vertexAt<Vertex>({1, 0, 0}, {1, 0, 0}, {}, {1, 0}),
                       vertexAt<Vertex>({0, 1, 0}, {1, 0, 0}, {}, {0, 1})},
                      {0, 1, 2});
    // With a single triangle there is nothing to blend, so smooth and flat must agree.
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "flat");
        SMesh* result = Manipulator.createMeshWithTangents(&Source, true, smooth, false);
        const IMeshBuffer* b = result->getMeshBuffer(0u);
        ASSERT_EQ(b->getVertexType(), video::EVT_TANGENTS);
        for (u32 v = 0; v < 3; ++v) {
            const Tangents& corner = records<Tangents>(b)[v];
            EXPECT_TRUE(Near(corner.Normal, {0, 0, 1})) << v;
            EXPECT_TRUE(Near(corner.Tangent, {1, 0, 0})) << v;
            EXPECT_TRUE(Near(corner.Binormal, {0, -1, 0})) << v;
        }
        result->drop();
    }
}

TEST_F(MeshConversions, TangentsKeepTheSourceNormalsUnlessAskedAndComeNormalised)
{
    // Angle weights leave sums longer than one until they are normalised.
    addBuffer<TwoCoords>(Source,
                         {vertexAt<TwoCoords>({0, 0, 0}, {0, 3, 0}, {}, {0, 0}),
                          vertexAt<TwoCoords>({4, 0, 0}, {0, 3, 0}, {}, {2, 0}),
                          vertexAt<TwoCoords>({0, 5, 0}, {0, 3, 0}, {}, {0, 7})},
                         {0, 1, 2});
    for (bool angleWeighted : {false, true}) {
        SCOPED_TRACE(angleWeighted ? "angle-weighted" : "plain");
        // The flags ask, in order, for new normals, for smoothing and for weighting by angle. Only
        // the first is off throughout, so it alone decides that the source normals stay.
        SMesh* result = Manipulator.createMeshWithTangents(&Source, false, true, angleWeighted);
        for (u32 v = 0; v < 3; ++v) {
            const Tangents& corner = records<Tangents>(result->getMeshBuffer(0u))[v];
            EXPECT_EQ(corner.Normal, vector3df(0, 3, 0)) << "the source normal as it was";
            EXPECT_TRUE(Near(corner.Tangent, {1, 0, 0})) << v;
            EXPECT_TRUE(Near(corner.Binormal, {0, -1, 0})) << v;
        }
        result->drop();
    }
}

TEST_F(MeshConversions, TrianglesWithEqualCornersAddNothingToSmoothTangents)
{
    const Vertex corner = vertexAt<Vertex>({1, 1, 0}, {0, 0, 1}, {}, {0, 0});
    // The first triangle, 0, 1, 2, has two identical corners. In the second, 0, 2, 3, vertex 3
    // lies only 0.0000005 above vertex 0, which still counts as equal. Neither triangle adds
    // anything.
    addBuffer<Vertex>(Source,
                      {corner, corner, vertexAt<Vertex>({2, 1, 0}, {0, 0, 1}, {}, {1, 1}),
                       vertexAt<Vertex>({1, 1, 0.0000005f}, {0, 0, 1}, {}, {0, 1})},
                      {0, 1, 2, 0, 2, 3});
    for (bool angleWeighted : {false, true}) {
        SCOPED_TRACE(angleWeighted ? "angle-weighted" : "plain");
        SMesh* result = Manipulator.createMeshWithTangents(&Source, true, true, angleWeighted);
        for (u32 v = 0; v < 6; ++v) {
            const Tangents& t = records<Tangents>(result->getMeshBuffer(0u))[v];
            EXPECT_EQ(t.Tangent, vector3df(0, 0, 0)) << v;
            EXPECT_EQ(t.Binormal, vector3df(0, 0, 0)) << v;
            // The source normal was (0,0,1), so zero shows that the sums were started anew. It
            // also shows that normalising an empty sum leaves zeros rather than NaN.
            EXPECT_EQ(t.Normal, vector3df(0, 0, 0)) << v;
        }
        result->drop();
    }
}

TEST_F(MeshConversions, AnAnimatedMeshHoldsTheMeshAsItsOnlyFrame)
{
    Source.setBoundingBox(core::aabbox3df(1, 2, 3, 4, 5, 6));
    // The mesh itself becomes the frame, not a copy, hence the second reference to Source below.
    SAnimatedMesh* animated = Manipulator.createAnimatedMesh(&Source, EAMT_OBJ);

    EXPECT_EQ(animated->getReferenceCount(), 1);
    EXPECT_EQ(Source.getReferenceCount(), 2);
    ASSERT_EQ(animated->getFrameCount(), 1u);
    EXPECT_EQ(animated->getMesh(0), &Source);
    EXPECT_EQ(animated->getBoundingBox(), Source.getBoundingBox());
    EXPECT_EQ(animated->getMeshType(), EAMT_OBJ);
    // Source is a member of the fixture and not made with new, so the animated mesh has to let go
    // of it before the fixture ends.
    animated->drop();
    EXPECT_EQ(Source.getReferenceCount(), 1);
}

} // namespace

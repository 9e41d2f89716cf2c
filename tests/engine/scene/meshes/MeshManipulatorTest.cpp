/*
 * Checks the manipulator operations that change a mesh in place or measure it: flipping, vertex
 * colours, normals, scaling, transforming, texture coordinates and polygon counts. Most tests
 * build small buffers in the fixture's mesh, run an operation on the mesh or on one buffer, and
 * read the vertices back through the typed pointer from addBuffer. Many operations come as a mesh
 * form and a buffer form, and one test shows the first calling the second for each buffer. The
 * last test leaves the fixture aside and looks at who owns the manipulator.
 */
#include "ManipulatorMeshes.h"

#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/meshes/CMeshManipulator.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;
using test::addBuffer;
using test::indicesOf;
using test::Near;
using test::vertexAt;

namespace {

using Vertex = video::S3DVertex;
using TwoCoords = video::S3DVertex2TCoords;
using Tangents = video::S3DVertexTangents;
using core::vector3df;

const f32 SQRT_HALF = std::sqrt(0.5f);

// Faces +Z unless told otherwise, so a test of normals has to choose triangles or starting normals
// for which a change from that can be seen.
Vertex at(f32 x, f32 y, f32 z, const vector3df& normal = vector3df(0, 0, 1))
{
    return vertexAt<Vertex>(vector3df(x, y, z), normal);
}

// The mesh is new for each test but not for each pass of a loop: tests that add a buffer per case
// to it work on the newest buffer only, or use a local mesh instead.
class MeshManipulator : public testing::Test
{
protected:
    const CMeshManipulator Manipulator;
    SMesh Mesh;
};

TEST_F(MeshManipulator, FlippingSwapsTheLastTwoCornersOfEveryWholeTriangle)
{
    const std::vector<Vertex> four = {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)};
    // Triangle 0, 1, 2 becomes 0, 2, 1, and 2, 3, 0 becomes 2, 0, 3. The first corner stays, and
    // exchanging the other two reverses the winding.
    CMeshBuffer<Vertex>* quad = addBuffer(Mesh, four, {0, 1, 2, 2, 3, 0});
    // Index 3 starts a triangle that is never finished, so there is no pair to swap for it.
    CMeshBuffer<Vertex>* ragged = addBuffer(Mesh, four, {0, 1, 2, 3});
    const core::aabbox3df box = quad->getBoundingBox();

    Manipulator.flipSurfaces(&Mesh);

    EXPECT_EQ(indicesOf(quad), (std::vector<u16>{0, 2, 1, 2, 0, 3}));
    EXPECT_EQ(indicesOf(ragged), (std::vector<u16>{0, 2, 1, 3})) << "a trailing part of a triangle stays";
    EXPECT_EQ(quad->getBoundingBox(), box);
    EXPECT_EQ(quad->Vertices[0].Normal, vector3df(0, 0, 1)) << "normals are not touched";
    // 1 is the count a new buffer starts with.
    EXPECT_EQ(quad->getChangedID_Index(), 1u) << "the caller marks changes itself";
    Manipulator.flipSurfaces(nullptr);
}

TEST_F(MeshManipulator, VertexColoursChangeInBuffersOfEveryRecordType)
{
    // Alpha 0x40 with three different colour bytes, so that a change which spills into the wrong
    // byte can be told.
    const video::SColor start(0x40112233);
    const vector3df origin(0, 0, 0);
    auto plain = addBuffer<Vertex>(Mesh, {vertexAt<Vertex>(origin, {}, start)}, {});
    auto twoCoords = addBuffer<TwoCoords>(Mesh, {vertexAt<TwoCoords>(origin, {}, start)}, {});
    auto tangents = addBuffer<Tangents>(Mesh, {vertexAt<Tangents>(origin, {}, start)}, {});
    test::UnknownTypeBuffer* unknown = new test::UnknownTypeBuffer();
    // The vertices are ordinary standard ones; it is only the type the buffer reports that makes
    // the operations pass it by.
    test::fillBuffer<Vertex>(unknown, {vertexAt<Vertex>(origin, {}, start)}, {});
    Mesh.addMeshBuffer(unknown);
    unknown->drop();
    // Reads the vertices anew on every call, so one lambda serves the checks after each operation.
    auto colours = [&] {
        return std::vector<u32>{plain->Vertices[0].Color.color, twoCoords->Vertices[0].Color.color,
                                tangents->Vertices[0].Color.color, unknown->Vertices[0].Color.color};
    };

    // 0x180 does not fit into a byte. Its low byte 0x80 replaces the 0x40, giving 0x80112233.
    Manipulator.setVertexColorAlpha(&Mesh, 0x180);
    EXPECT_EQ(colours(), (std::vector<u32>{0x80112233, 0x80112233, 0x80112233, 0x40112233}))
        << "the low byte becomes the alpha; a buffer of another vertex type is left alone";

    Manipulator.setVertexColors(&Mesh, video::SColor(0xFF00FF00));
    EXPECT_EQ(colours(), (std::vector<u32>{0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x40112233}));

    Manipulator.setVertexColorAlpha(nullptr, 0);
    Manipulator.setVertexColors(nullptr, video::SColor(0));
}

TEST_F(MeshManipulator, FlatNormalsAreEachTrianglesOwnAndTheLastWins)
{
    // Vertex 3 is in no triangle; vertex 0 is in both, the XZ one last.
    CMeshBuffer<Vertex>* b = addBuffer<Vertex>(
        Mesh, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(9, 9, 9, {1, 2, 3}), at(0, 0, 1)}, {0, 1, 2, 0, 4, 1});

    // The angle flag is set as well, but without smoothing the vertices still get plain triangle
    // normals.
    Manipulator.recalculateNormals(&Mesh, false, true);
    EXPECT_TRUE(Near(b->Vertices[2].Normal, {0, 0, 1}));
    EXPECT_TRUE(Near(b->Vertices[0].Normal, {0, 1, 0})) << "the last triangle's normal";
    EXPECT_TRUE(Near(b->Vertices[1].Normal, {0, 1, 0}));
    EXPECT_EQ(b->Vertices[3].Normal, vector3df(1, 2, 3)) << "an unused vertex keeps its normal";

    // Turns the first triangle into 0, 2, 1. Vertex 2 belongs to no other, so its normal shows the
    // reversed side undisturbed.
    Manipulator.flipSurfaces(&Mesh);
    Manipulator.recalculateNormals(b, false, false);
    EXPECT_TRUE(Near(b->Vertices[2].Normal, {0, 0, -1})) << "a flipped triangle faces the other way";
    // The cast chooses between the mesh and the buffer overload; a bare nullptr would fit both.
    Manipulator.recalculateNormals(static_cast<IMeshBuffer*>(nullptr), true, true);
    Manipulator.recalculateNormals(static_cast<IMesh*>(nullptr), true, true);
}

// Triangle A (0,1,2) lies in the XY plane with a right angle at vertex 0;
// triangle B (0,3,4) faces +Y with an angle of 45 degrees at vertex 0.
struct SmoothCase
{
    const char* name;
    bool angleWeighted;
    vector3df shared;
};

TEST_F(MeshManipulator, SmoothNormalsSumTheTrianglesAtAVertexWithOrWithoutAngles)
{
    // Both triangle normals have length 1, so the plain sum is (0,1,1). Weighted by angle, 90
    // degrees of +Z and 45 degrees of +Y stand in the ratio 2 to 1, which gives (0,1,2).
    const SmoothCase cases[] = {
        {"plain sum", false, vector3df(0, 1, 1).normalize()},
        {"right angle counts twice as much as 45 degrees", true, vector3df(0, 1, 2).normalize()},
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds a buffer to the same mesh, but the recalculation is given the new buffer
        // alone.
        CMeshBuffer<Vertex>* b = addBuffer<Vertex>(
            Mesh, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(0, 0, 1), at(1, 0, 1), at(5, 5, 5, {1, 1, 1})},
            {0, 1, 2, 0, 3, 4});

        Manipulator.recalculateNormals(b, true, c.angleWeighted);
        EXPECT_TRUE(Near(b->Vertices[0].Normal, c.shared));
        EXPECT_TRUE(Near(b->Vertices[2].Normal, {0, 0, 1})) << "one triangle: its own unit normal";
        EXPECT_TRUE(Near(b->Vertices[3].Normal, {0, 1, 0}));
        // Smoothing clears every normal before it sums, unlike the flat form, which leaves the
        // normal of an unused vertex as it was.
        EXPECT_EQ(b->Vertices[5].Normal, vector3df(0, 0, 0)) << "an unused vertex is cleared";
    }
}

TEST_F(MeshManipulator, DegenerateTrianglesAddNothingAndNeverMakeNaN)
{
    // Triangle 0 is sound. The others share vertex 0 or 1: all corners equal,
    // a zero-length side, and three corners in a line whose rounded cosines
    // land just past 1.
    const std::vector<Vertex> vertices = {at(0, 0, 0), at(1, 0, 1), at(0, 1, 0), at(0, 0, 0),
                                          at(0, 0, 0), at(1, 0, 1), at(4, 0, 4)};
    // Triangle 0, 3, 4 has three equal corners, 0, 1, 5 has two, and 0, 1, 6 runs along the line x
    // = z. Normalising a zero vector or taking the arc cosine of a value past 1 could make NaN
    // here.
    const std::vector<u16> indices = {0, 1, 2, 0, 3, 4, 0, 1, 5, 0, 1, 6};
    // The cross product of the sides (1,0,1) and (0,1,0) is (-1,0,1).
    const vector3df sound = vector3df(-1, 0, 1).normalize();
    for (bool angleWeighted : {false, true}) {
        SCOPED_TRACE(angleWeighted ? "angle-weighted" : "plain");
        CMeshBuffer<Vertex>* b = addBuffer(Mesh, vertices, indices);
        Manipulator.recalculateNormals(b, true, angleWeighted);
        for (u32 v = 0; v < b->Vertices.size(); ++v)
            EXPECT_TRUE(test::isFinite(b->Vertices[v].Normal)) << "vertex " << v;
        // Vertices 0 and 1 also belong to degenerate triangles, so anything those added would tilt
        // this normal.
        EXPECT_TRUE(Near(b->Vertices[0].Normal, sound));
        EXPECT_TRUE(Near(b->Vertices[1].Normal, sound));
        // Only a degenerate triangle uses vertex 3, so its sum stays at zero.
        EXPECT_EQ(b->Vertices[3].Normal, vector3df(0, 0, 0));
    }
}

TEST_F(MeshManipulator, TrianglesNamingMissingVerticesAreLeftOut)
{
    // The second triangle names vertex 60000 of a four-vertex buffer.
    CMeshBuffer<Vertex>* b = addBuffer<Vertex>(Mesh, {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(3, 3, 3)},
                                       {0, 1, 2, 1, 2, 60000, 3, 3, 3});

    // The flat and the smooth form are both run, since each has to leave out the triangle with the
    // missing vertex. Vertices 1 and 2 are also in that triangle and must still get their normal
    // from the first one.
    Manipulator.recalculateNormals(b, false, false);
    EXPECT_TRUE(Near(b->Vertices[1].Normal, {0, 0, 1}));
    Manipulator.recalculateNormals(b, true, true);
    EXPECT_TRUE(Near(b->Vertices[2].Normal, {0, 0, 1}));
    Manipulator.makePlanarTextureMapping(&Mesh, 1);
    // The first triangle faces Z, so vertex 1 at (1,0,0) is mapped by X and Y to (1,0).
    EXPECT_TRUE(Near(b->Vertices[1].TCoords, {1, 0}));
    EXPECT_EQ(Manipulator.getPolyCount(&Mesh), 3u) << "still counted: the count reads no vertex";
}

TEST_F(MeshManipulator, ScalingMultipliesPositionsAndRefitsEveryBox)
{
    // No indices are given: scaling walks the vertices, so they change even when no triangle uses
    // them.
    CMeshBuffer<Vertex>* first = addBuffer<Vertex>(Mesh, {at(1, 1, 1, {0, 1, 0}), at(-1, 0, 0)}, {});
    CMeshBuffer<Vertex>* second = addBuffer<Vertex>(Mesh, {at(0, 0, -3)}, {});
    // A box that fits neither buffer, so the one checked below must have been worked out by the
    // scaling.
    Mesh.setBoundingBox(core::aabbox3df(0, 0, 0, 0, 0, 0));

    Manipulator.scaleMesh(&Mesh, vector3df(2, 2, 2));

    EXPECT_EQ(first->Vertices[0].Pos, vector3df(2, 2, 2));
    EXPECT_EQ(first->Vertices[1].Pos, vector3df(-2, 0, 0));
    EXPECT_EQ(first->Vertices[0].Normal, vector3df(0, 1, 0)) << "normals stay";
    EXPECT_EQ(first->getBoundingBox(), core::aabbox3df(-2, 0, 0, 2, 2, 2));
    EXPECT_EQ(second->getBoundingBox(), core::aabbox3df(0, 0, -6, 0, 0, -6));
    // The union of the two buffer boxes: the first reaches from (-2,0,0) to (2,2,2), and the
    // second adds z = -6.
    EXPECT_EQ(Mesh.getBoundingBox(), core::aabbox3df(-2, 0, -6, 2, 2, 2));

    // (2,2,2) times (1,-1,0.5) gives (2,-2,1).
    Manipulator.scale(first, vector3df(1, -1, 0.5f));
    EXPECT_EQ(first->Vertices[0].Pos, vector3df(2, -2, 1)) << "component by component";
    Manipulator.scale(static_cast<IMesh*>(nullptr), vector3df(1, 1, 1));
    Manipulator.scale(static_cast<IMeshBuffer*>(nullptr), vector3df(1, 1, 1));
}

TEST_F(MeshManipulator, TransformingMovesPositionsAndTurnsNormals)
{
    // Normals of length 2 and 3, so that the unit lengths found later come from the
    // transformation.
    CMeshBuffer<Vertex>* b = addBuffer<Vertex>(Mesh, {at(1, 0, 0, {0, 0, 2}), at(0, 1, 0, {0, 3, 0})}, {});
    core::matrix4 shift;
    shift.setTranslation(vector3df(10, 20, 30));

    Manipulator.transformMesh(&Mesh, shift);
    EXPECT_EQ(b->Vertices[0].Pos, vector3df(11, 20, 30));
    EXPECT_TRUE(Near(b->Vertices[0].Normal, {0, 0, 1})) << "a translation leaves the direction, normalised";
    EXPECT_EQ(b->getBoundingBox(), core::aabbox3df(10, 20, 30, 11, 21, 30));
    EXPECT_EQ(Mesh.getBoundingBox(), b->getBoundingBox());

    core::matrix4 turn;
    // A quarter turn about Z takes (x,y) to (-y,x): the vertex moved to (11,20,30) goes to
    // (-20,11,30), and the normal +Y goes to -X.
    turn.setRotationDegrees(vector3df(0, 0, 90));
    Manipulator.transform(b, turn);
    // A wider tolerance than elsewhere, because rounding errors of the rotation grow with
    // coordinates of this size.
    EXPECT_TRUE(Near(b->Vertices[0].Pos, {-20, 11, 30}, 1e-4f));
    EXPECT_TRUE(Near(b->Vertices[1].Normal, {-1, 0, 0}));
    Manipulator.transform(static_cast<IMesh*>(nullptr), turn);
    Manipulator.transform(static_cast<IMeshBuffer*>(nullptr), turn);
}

TEST_F(MeshManipulator, EmptyBuffersAndMeshesGetTheUnitBoxExceptATransformedBuffer)
{
    const core::aabbox3df unit(-1, -1, -1, 1, 1, 1);
    // Neither the unit box nor anything the operations would work out from no vertices, so it
    // shows whether a box was written at all.
    const core::aabbox3df odd(5, 5, 5, 6, 6, 6);
    CMeshBuffer<Vertex> buffer;
    core::matrix4 m;
    m.setTranslation(vector3df(1, 2, 3));

    buffer.setBoundingBox(odd);
    Manipulator.transform(&buffer, m);
    EXPECT_EQ(buffer.getBoundingBox(), odd) << "nothing to transform: the box stays";
    // Scaling refits the box even with no vertices, where transforming the same buffer left it
    // alone.
    Manipulator.scale(&buffer, vector3df(2, 2, 2));
    EXPECT_EQ(buffer.getBoundingBox(), unit);

    SMesh empty;
    empty.setBoundingBox(odd);
    Manipulator.scale(&empty, vector3df(2, 2, 2));
    EXPECT_EQ(empty.getBoundingBox(), unit);
    empty.setBoundingBox(odd);
    // For a whole mesh the two agree: without buffers, transforming resets the box just as scaling
    // does.
    Manipulator.transform(&empty, m);
    EXPECT_EQ(empty.getBoundingBox(), unit);
}

// The coordinates expected after scaling. The second pair is compared only for vertices with two
// sets, so the other cases leave it empty.
struct TCoordsCase
{
    const char* name;
    video::E_VERTEX_TYPE type;
    u32 level;
    core::vector2df first;
    core::vector2df second;
};

TEST_F(MeshManipulator, TextureScalingPicksTheSetByLevel)
{
    // The sets start at (1,2) and (5,7), so scaled they are (2,6) and (10,21). Level 1 means the
    // first set; any other level means the second, and does nothing where a vertex has none.
    const core::vector2df factor(2, 3);
    const TCoordsCase cases[] = {
        {"level 1 of standard vertices", video::EVT_STANDARD, 1, {2, 6}, {}},
        {"level 2 of standard vertices: nothing", video::EVT_STANDARD, 2, {1, 2}, {}},
        {"level 1 of two sets: the first", video::EVT_2TCOORDS, 1, {2, 6}, {5, 7}},
        {"level 2 of two sets: the second", video::EVT_2TCOORDS, 2, {1, 2}, {10, 21}},
        {"level 0 counts as another level", video::EVT_2TCOORDS, 0, {1, 2}, {10, 21}},
        {"level 2 of tangent vertices: nothing", video::EVT_TANGENTS, 2, {1, 2}, {}},
    };
    for (const TCoordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh mesh;
        const core::vector3df origin(0, 0, 0);
        IMeshBuffer* buffer = nullptr;
        // The vertex type is a template argument fixed at compile time, so the type in the table
        // has to be turned into a branch.
        if (c.type == video::EVT_2TCOORDS) {
            TwoCoords v = vertexAt<TwoCoords>(origin, {}, {}, {1, 2});
            v.TCoords2.set(5, 7);
            buffer = addBuffer<TwoCoords>(mesh, {v}, {});
        } else if (c.type == video::EVT_TANGENTS) {
            buffer = addBuffer<Tangents>(mesh, {vertexAt<Tangents>(origin, {}, {}, {1, 2})}, {});
        } else {
            buffer = addBuffer<Vertex>(mesh, {vertexAt<Vertex>(origin, {}, {}, {1, 2})}, {});
        }

        Manipulator.scaleTCoords(&mesh, factor, c.level);
        EXPECT_EQ(*buffer->getTCoords(0, 0), c.first);
        // The cast is valid for this type alone; the other records have no second set to read.
        if (c.type == video::EVT_2TCOORDS) {
            EXPECT_EQ(static_cast<TwoCoords*>(buffer->getVertices())->TCoords2, c.second);
        }
    }
    Manipulator.scaleTCoords(static_cast<IMesh*>(nullptr), factor, 1);
    Manipulator.scaleTCoords(static_cast<IMeshBuffer*>(nullptr), factor, 1);
}

// One triangle and the texture coordinates its corners should get at a scale of 0.5.
struct PlanarCase
{
    const char* name;
    vector3df corners[3];
    core::vector2df expected[3];
};

TEST_F(MeshManipulator, PlanarMappingProjectsOntoThePlaneATriangleFacesMost)
{
    // Each row halves two of the three axes. In the first, (5,2,0) gives (1,0) and (5,0,4) gives
    // (0,2). In the last, the cross product of the sides is (12,12,0), so X and Y tie; X and Y are
    // mapped, and the third corner's z of 6 plays no part.
    const PlanarCase cases[] = {
        {"x = 5 maps (Y, Z)", {{5, 0, 0}, {5, 2, 0}, {5, 0, 4}}, {{0, 0}, {1, 0}, {0, 2}}},
        {"facing Y maps (X, Z)", {{0, 3, 0}, {0, 3, 2}, {4, 3, 0}}, {{0, 0}, {0, 1}, {2, 0}}},
        {"facing Z maps (X, Y)", {{0, 0, 7}, {2, 0, 7}, {0, 4, 7}}, {{0, 0}, {1, 0}, {0, 2}}},
        {"a tie of X and Y maps (X, Y)", {{2, 0, 0}, {0, 2, 0}, {2, 0, 6}}, {{1, 0}, {0, 1}, {1, 0}}},
    };
    for (const PlanarCase& c : cases) {
        SCOPED_TRACE(c.name);
        SMesh mesh;
        CMeshBuffer<Vertex>* b = addBuffer<Vertex>(
            mesh, {vertexAt<Vertex>(c.corners[0]), vertexAt<Vertex>(c.corners[1]), vertexAt<Vertex>(c.corners[2])},
            {0, 1, 2});
        Manipulator.makePlanarTextureMapping(&mesh, 0.5f);
        for (u32 v = 0; v < 3; ++v)
            EXPECT_TRUE(Near(b->Vertices[v].TCoords, c.expected[v])) << "corner " << v;
    }
    Manipulator.makePlanarTextureMapping(nullptr, 1);
}

TEST_F(MeshManipulator, PolygonCountsSumWholeTrianglesOfFrameZero)
{
    const std::vector<Vertex> one = {at(0, 0, 0)};
    // Six, nine and two indices make 2, 3 and 0 whole triangles, 5 in all. The count depends on
    // the indices alone, so one vertex is enough.
    addBuffer(Mesh, one, std::vector<u16>(6, 0));
    addBuffer(Mesh, one, std::vector<u16>(9, 0));
    addBuffer(Mesh, one, std::vector<u16>(2, 0));
    EXPECT_EQ(Manipulator.getPolyCount(&Mesh), 5u);

    SAnimatedMesh framed(&Mesh);
    // Has no frame 0 to count, which must give 0 just as a null mesh does.
    SAnimatedMesh frameless;
    EXPECT_EQ(Manipulator.getPolyCount(&framed), 5u);
    EXPECT_EQ(Manipulator.getPolyCount(&frameless), 0u);
    EXPECT_EQ(Manipulator.getPolyCount(static_cast<IMesh*>(nullptr)), 0u);
    EXPECT_EQ(Manipulator.getPolyCount(static_cast<IAnimatedMesh*>(nullptr)), 0u);
}

// Counts the buffer operations the mesh operations reach.
class CountingManipulator : public CMeshManipulator
{
public:
    using CMeshManipulator::recalculateNormals;
    using CMeshManipulator::scale;
    using CMeshManipulator::scaleTCoords;
    using CMeshManipulator::transform;

    // The overrides record the call and leave the buffer untouched. Declaring them would hide the
    // mesh overloads of the same names, which is why the using lines above bring those back.
    void recalculateNormals(IMeshBuffer*, bool, bool) const override { Calls.push_back("normals"); }
    void scale(IMeshBuffer*, const vector3df&) const override { Calls.push_back("scale"); }
    void scaleTCoords(IMeshBuffer*, const core::vector2df&, u32) const override { Calls.push_back("tcoords"); }
    void transform(IMeshBuffer*, const core::matrix4&) const override { Calls.push_back("transform"); }

    // Mutable because the operations that record into it are const.
    mutable std::vector<std::string> Calls;
};

TEST_F(MeshManipulator, MeshOperationsGoThroughTheBufferOperations)
{
    // Two buffers, so each mesh operation must reach its buffer operation twice.
    addBuffer<Vertex>(Mesh, {at(0, 0, 0)}, {});
    addBuffer<Vertex>(Mesh, {at(0, 0, 0)}, {});
    CountingManipulator counting;
    counting.recalculateNormals(&Mesh, true, false);
    counting.scaleMesh(&Mesh, vector3df(1, 1, 1));
    counting.scaleTCoords(&Mesh, core::vector2df(1, 1), 1);
    counting.transformMesh(&Mesh, core::matrix4());
    EXPECT_EQ(counting.Calls, (std::vector<std::string>{"normals", "normals", "scale", "scale", "tcoords", "tcoords",
                                                         "transform", "transform"}));
}

TEST(MeshManipulatorOwner, TheDriverLendsOneAndTheSceneManagerPassesItOn)
{
    io::CFileSystem* files = new io::CFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(files, core::dimension2d<s32>(64, 64));
    CSceneManager* manager = new CSceneManager(driver, files, nullptr);

    IMeshManipulator* manipulator = driver->getMeshManipulator();
    ASSERT_NE(manipulator, nullptr);
    EXPECT_EQ(manager->getMeshManipulator(), manipulator);
    // The one reference is the driver's own, so the test does not drop the pointer and must not
    // use it once the driver is gone.
    EXPECT_EQ(manipulator->getReferenceCount(), 1) << "borrowed, never grabbed";

    // Dropped in the reverse of the order of creation: the manager was built on the driver and the
    // files, and the driver on the files.
    manager->drop();
    driver->drop();
    files->drop();
}

} // namespace

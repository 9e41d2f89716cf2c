// The level shader node: one buffer drawn once per textured stage of its
// shader, with the stage's texture, blend, depth settings and texture matrix,
// after its modifier lines moved vertices, colours and coordinates.

#include "BspScripts.h"
#include "engine/scene/RecordingSceneManager.h"

#include "engine/video/RecordingVideoDriver.h"

#include "io/CAttributes.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/level/CBspShaderSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::scene;
using bspshader::SShader;

// A quad away from the origin: corners (10, 0, 0) to (12, 2, 0).
CMeshBuffer<video::S3DVertex2TCoords>* quadBuffer()
{
    // Each corner gets its own second colour value (0, 10, 20, 30), and second coordinates that
    // differ from the first: corner 2 has (1, 1) and (0.75, 0.5). A test can therefore tell which
    // vertex, and which coordinate set, reached the driver.
    auto* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
    const core::vector3df normal(0.0f, 0.0f, -1.0f);
    const f32 corners[4][2] = {{10.0f, 0.0f}, {12.0f, 0.0f}, {12.0f, 2.0f}, {10.0f, 2.0f}};
    const f32 uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (u32 i = 0; i < 4; ++i)
        buffer->Vertices.push_back(video::S3DVertex2TCoords(
            core::vector3df(corners[i][0], corners[i][1], 0.0f), normal, video::SColor(40, 10 * i, 20, 30),
            core::vector2df(uv[i][0], uv[i][1]), core::vector2df(0.25f + uv[i][0] * 0.5f, uv[i][1] * 0.5f)));
    for (u16 index : {0, 1, 2, 0, 2, 3})
        buffer->Indices.push_back(index);
    // The nodes take their place and their box from this one, here (10, 0, 0) to (12, 2, 0), so it
    // must be computed after the last vertex is added.
    buffer->recalculateBoundingBox();
    // The caller owns the reference and has to drop it.
    return buffer;
}

// Holds a file system, recording driver and scene manager, one shader library and one quad. A test
// writes a script with shader(), makes a node of it with nodeWith(), then draws a frame with
// drawAt() and compares what the driver recorded.
class BspShaderNode : public testing::Test
{
protected:
    BspShaderNode()
    {
        // One texel each is enough: the tests compare texture names and settings, not pixels.
        Files->addFile("textures/a.tga", test::tgaRow({0xFF0000}));
        Files->addFile("textures/b.tga", test::tgaRow({0x00FF00}));
        Level = new CBspLevelMesh(Files, Manager);
        // Texture slot 1 is where a "$lightmap" stage looks for its picture. The lightmap test
        // compares the drawn texture with this slot.
        Buffer->getMaterial().setTexture(1, Driver->getTexture("level.lightmap.0@4x4"));
    }
    ~BspShaderNode() override
    {
        Buffer->drop();
        // Null when a test has already dropped the library to see whether its nodes live on
        // without it.
        if (Level)
            Level->drop();
        Manager->drop();
        Driver->drop();
        Files->drop();
    }

    // A shader of that name with the given lines after its name, read from a script file.
    const SShader* shader(const char* name, std::initializer_list<const char*> lines)
    {
        // The lines are joined here rather than by test::crlf because an initializer list cannot
        // be extended by the name in front.
        std::string script = std::string(name) + "\r\n";
        for (const char* line : lines)
            script += std::string(line) + "\r\n";
        // A new file name for each call, "scripts/s1.shader" first, so that the library reads
        // every script as a new file. The counter starts at 0 in each test, since each test gets
        // its own fixture object.
        const std::string file = "scripts/s" + std::to_string(++Scripts) + ".shader";
        Files->addFile(file, script);
        // Called for its effect, with the result unused: asking for the file makes the library
        // read it, and only then can the next line find the shader by its name.
        Level->getShader(file.c_str(), true);
        // The pointer leads into the library, whose records can move when further shaders are
        // read. Hand it to a node before calling shader() again.
        return Level->getShader(name, true);
    }

    // Without a buffer the fixture's quad is used. The null parent puts the node under the root
    // scene node, and 7 is the ID the first test looks for. The cast is unchecked, but a null
    // result stays null.
    CBspShaderSceneNode* nodeWith(const SShader* shader, IMeshBuffer* buffer = nullptr)
    {
        return static_cast<CBspShaderSceneNode*>(
            Manager->addBspShaderSceneNode(buffer ? buffer : Buffer, shader, nullptr, 7));
    }

    // A node of a new one-stage shader with that stage line and a texture.
    CBspShaderSceneNode* nodeWithStage(const char* line)
    {
        // Scripts + 1 is the number shader() is about to give its file, so the first node of a
        // test is "textures/t/stage1" in "scripts/s1.shader". As the counter grows with each
        // script, names within a test do not repeat.
        const std::string name = "textures/t/stage" + std::to_string(Scripts + 1);
        return nodeWith(shader(name.c_str(), {"{", "{", "map textures/a.tga", line, "}", "}"}));
    }

    // The buffer draws of one frame at that time.
    std::vector<test::DriverCall> drawAt(ISceneNode* node, u32 timeMs)
    {
        // Clearing first limits the record to one frame. The calls stay in the driver afterwards,
        // so a test can go on to ask for the "transform", "material" or "box" calls of the same
        // frame.
        Driver->Calls.clear();
        // The time has to reach the node before the frame is drawn, as animated stages and waves
        // are worked out from it.
        node->OnAnimate(timeMs);
        Manager->drawFrame();
        return Driver->callsOf("buffer");
    }
    std::vector<test::DriverCall> materialsAt(ISceneNode* node, u32 timeMs)
    {
        drawAt(node, timeMs);
        return Driver->callsOf("material");
    }

    // The order of these members matters: they are initialised from top to bottom, and the driver
    // needs Files while the manager needs both Driver and Files.
    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver(Files);
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver, Files);
    // Made in the constructor body, after the manager it is given.
    CBspLevelMesh* Level = nullptr;
    CMeshBuffer<video::S3DVertex2TCoords>* Buffer = quadBuffer();
    int Scripts = 0;
};

TEST_F(BspShaderNode, SitsAtItsBufferBoxCentreAndDrawsTheGeometryWhereItWas)
{
    CBspShaderSceneNode* node = nodeWithStage("");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(node->getID(), 7);
    EXPECT_STREQ(node->getName(), "textures/t/stage1");
    EXPECT_EQ(node->getAutomaticCulling(), EAC_BOX);
    // The centre of the quad's box: (10 + 12) / 2 = 11 and (0 + 2) / 2 = 1. The node's own box is
    // relative to that point, hence -1 to 1 below.
    EXPECT_EQ(node->getPosition(), core::vector3df(11.0f, 1.0f, 0.0f));
    EXPECT_EQ(node->getBoundingBox().MinEdge, core::vector3df(-1.0f, -1.0f, 0.0f));
    EXPECT_EQ(node->getBoundingBox().MaxEdge, core::vector3df(1.0f, 1.0f, 0.0f));

    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_FALSE(transforms.empty());
    // The last transform set in the frame must be the node's world matrix, or the check of the
    // vertices below would use the wrong one.
    EXPECT_EQ(transforms.back().state, video::ETS_WORLD);
    ASSERT_EQ(draws[0].vertices.size(), 4u);
    EXPECT_EQ(draws[0].indices, (std::vector<u16>{0, 1, 2, 0, 2, 3}));
    for (u32 i = 0; i < 4; ++i) {
        // Drawn vertices are relative to the node: corner 0 goes out as (-1, -1, 0), and the world
        // matrix moves it by (11, 1, 0) back to (10, 0, 0).
        core::vector3df world = draws[0].vertices[i].Pos;
        transforms.back().matrix.transformVect(world);
        EXPECT_EQ(world, Buffer->Vertices[i].Pos);
        // Drawn white until a colour line says otherwise.
        EXPECT_EQ(draws[0].vertices[i].Color.color, 0xFFFFFFFFu);
    }
}

TEST_F(BspShaderNode, AnimatedMapShowsTheFrameOfItsFrequency)
{
    CBspShaderSceneNode* node =
        nodeWith(shader("textures/t/anim", {"{", "{", "animmap 2 textures/a.tga textures/b.tga", "}", "}"}));
    // The frame is the whole part of seconds times frequency, modulo the number of textures. At
    // 1600 ms, 1.6 * 2 = 3.2 gives 3, and 3 mod 2 = 1 is b.tga; at 2100 ms, 4.2 gives 4, which
    // wraps to a.tga.
    const struct
    {
        u32 ms;
        const char* texture;
    } cases[] = {{0, "textures/a.tga"}, {1250, "textures/a.tga"}, {1600, "textures/b.tga"}, {2100, "textures/a.tga"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        const std::vector<test::DriverCall> materials = materialsAt(node, c.ms);
        ASSERT_EQ(materials.size(), 1u);
        ASSERT_NE(materials[0].material.getTexture(0), nullptr);
        EXPECT_STREQ(materials[0].material.getTexture(0)->getName().c_str(), c.texture);
        // Group 2 is the stage; the body has no texture.
        EXPECT_EQ(node->getMaterial(1).getTexture(0), nullptr);
        ASSERT_NE(node->getMaterial(2).getTexture(0), nullptr);
        EXPECT_STREQ(node->getMaterial(2).getTexture(0)->getName().c_str(), c.texture);
    }
}

TEST_F(BspShaderNode, TextureLinesGiveTheStageTextureMatrix)
{
    // Elements 0, 1, 4, 5 are the 2x2 part, 8 and 9 the offset. Scrolling by 0.5 per second for 2
    // s gives an offset of 1, not wrapped to 0. The sawtooth stands at 0.5 after 500 ms, so the
    // stretch is 1 / 0.5 = 2, and keeping the centre in place needs the offset 0.5 - 0.5 * 2 =
    // -0.5.
    const struct
    {
        const char* line;
        u32 ms;
        // Whether the matrix must also be flagged as identity. This is checked apart from the
        // numbers, so a line that changes nothing has to leave the flag set.
        bool identity;
        f32 m0, m1, m4, m5, m8, m9;
    } cases[] = {
        {"tcmod scroll 0.5 0", 2000, false, 1, 0, 0, 1, 1.0f, 0},
        {"tcmod scroll 0 0", 2000, true, 1, 0, 0, 1, 0, 0},
        {"tcmod scale 2 3", 0, false, 2, 0, 0, 3, 0, 0},
        {"tcmod scale 1 1", 0, true, 1, 0, 0, 1, 0, 0},
        {"tcmod rotate 90", 1000, false, 0, 1, -1, 0, 1, 0},
        // 1 / (0.5 + 0.5 sin 2 pi 0.25) = 1: no stretch.
        {"tcmod stretch sin 0.5 0.5 0 1", 250, true, 1, 0, 0, 1, 0, 0},
        {"tcmod stretch sawtooth 0 1 0 1", 500, false, 2, 0, 0, 2, -0.5f, -0.5f},
        // Lines of other keywords never reach the matrix.
        {"rgbgen identity", 1000, true, 1, 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CBspShaderSceneNode* node = nodeWithStage(c.line);
        const std::vector<test::DriverCall> materials = materialsAt(node, c.ms);
        ASSERT_EQ(materials.size(), 1u);
        const core::matrix4& m = materials[0].material.getTextureMatrix(0);
        EXPECT_EQ(m.getDefinitelyIdentityMatrix(), c.identity);
        const f32 expected[6] = {c.m0, c.m1, c.m4, c.m5, c.m8, c.m9};
        const u32 at[6] = {0, 1, 4, 5, 8, 9};
        for (u32 i = 0; i < 6; ++i)
            EXPECT_NEAR(m[at[i]], expected[i], 1e-5f) << "element " << at[i];
        // Without this the node would be drawn again in the next case, and the count of one
        // material would fail.
        node->remove();
    }
}

TEST_F(BspShaderNode, RotationTurnsAboutTheTextureCentre)
{
    CBspShaderSceneNode* node = nodeWithStage("tcmod rotate 90");
    // Copied by value, because the vector it comes from is a temporary that is gone after this
    // statement.
    const core::matrix4 m = materialsAt(node, 1000).at(0).material.getTextureMatrix(0);
    // Applies the matrix to (u, v, 1), with elements 8 and 9 as the offset. For the corner (0, 0)
    // the result is the offset alone, (1, 0).
    const auto apply = [&](f32 u, f32 v) {
        return core::vector2df(m[0] * u + m[4] * v + m[8], m[1] * u + m[5] * v + m[9]);
    };
    const core::vector2df centre = apply(0.5f, 0.5f);
    EXPECT_NEAR(centre.X, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.Y, 0.5f, 1e-5f);
    const core::vector2df corner = apply(0.0f, 0.0f);
    EXPECT_NEAR(corner.X, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.Y, 0.0f, 1e-5f);
}

TEST_F(BspShaderNode, TextureLinesOfAStageMultiplyInOrder)
{
    CBspShaderSceneNode* node = nodeWith(shader(
        "textures/t/two", {"{", "{", "map textures/a.tga", "tcmod scale 2 2", "tcmod scroll 0.5 0", "}", "}"}));
    // The offset shows the order of the product. Scale 2 and scroll 0.5 give 2 * (u + 0.5) = 2u +
    // 1, so element 8 is 1; multiplied the other way round it would be 0.5.
    const core::matrix4 m = materialsAt(node, 1000).at(0).material.getTextureMatrix(0);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    EXPECT_FLOAT_EQ(m[8], 1.0f);
}

TEST_F(BspShaderNode, ColourLinesSetTheDrawnColours)
{
    // The wave value times 255 fills all four bytes, alpha included. The sine is 0.5 + 0.5 = 1 at
    // 250 ms and 0.5 - 0.5 = 0 at 750 ms. The sawtooth at 0.5 gives 127.5, cut to 127 = 0x7F. The
    // square wave swings between 4 and -4, which end at 255 and 0.
    const struct
    {
        const char* line;
        u32 ms;
        // When set, each vertex must keep the colour of the source buffer, and the colour field is
        // not read.
        bool fromSource;
        u32 colour;
    } cases[] = {
        {"rgbgen wave sin 0.5 0.5 0 1", 250, false, 0xFFFFFFFFu},
        {"rgbgen wave sin 0.5 0.5 0 1", 750, false, 0u},
        {"rgbgen wave sawtooth 0 1 0 1", 500, false, 0x7F7F7F7Fu},
        // Past the byte range the value is clamped.
        {"rgbgen wave square 0 4 0 1", 100, false, 0xFFFFFFFFu},
        {"rgbgen wave square 0 4 0 1", 600, false, 0u},
        {"rgbgen identity", 0, false, 0xFFFFFFFFu},
        {"rgbgen vertex", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " at " << c.ms);
        CBspShaderSceneNode* node = nodeWithStage(c.line);
        const std::vector<test::DriverCall> draws = drawAt(node, c.ms);
        ASSERT_EQ(draws.size(), 1u);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(draws[0].vertices[i].Color.color, c.fromSource ? Buffer->Vertices[i].Color.color : c.colour);
        node->remove();
    }
}

TEST_F(BspShaderNode, OnlyTheFirstStageOfTheSolidPassWritesDepthUnlessAsked)
{
    // Two stages are drawn in each case. In the solid pass the first one writes depth unasked;
    // with "surfaceparm trans" neither does. A "depthwrite" line turns it on for its own stage,
    // whichever pass the shader is in.
    const struct
    {
        const char* name;
        const char* body;
        const char* secondStageLine;
        bool first, second;
    } cases[] = {
        {"textures/t/plain", "", "", true, false},
        {"textures/t/asks", "", "depthwrite", true, true},
        {"textures/t/trans", "surfaceparm trans", "", false, false},
        {"textures/t/transasks", "surfaceparm trans", "depthwrite", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty body or stage line goes into the script as a blank line, which the reader has
        // to skip.
        CBspShaderSceneNode* node = nodeWith(shader(c.name, {"{", c.body, "{", "map textures/a.tga", "}", "{",
                                                            "map textures/b.tga", c.secondStageLine, "}", "}"}));
        const std::vector<test::DriverCall> materials = materialsAt(node, 0);
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0].material.getFlag(video::EMF_ZWRITE_ENABLE), c.first);
        EXPECT_EQ(materials[1].material.getFlag(video::EMF_ZWRITE_ENABLE), c.second);
        EXPECT_STREQ(materials[1].material.getTexture(0)->getName().c_str(), "textures/b.tga");
        node->remove();
    }
}

TEST_F(BspShaderNode, StageWordsSetBlendDepthTestAndCulling)
{
    CBspShaderSceneNode* node = nodeWith(shader(
        "textures/t/words", {"{", "cull none", "{", "map textures/a.tga", "blendfunc gl_dst_color gl_zero",
                             "depthfunc equal", "}", "}"}));
    const video::SMaterial material = materialsAt(node, 0).at(0).material;
    EXPECT_EQ(material.getMaterialType(), video::EMT_ONETEXTURE_BLEND);
    EXPECT_FLOAT_EQ(material.getParam1(), 262656.0f);
    EXPECT_EQ(material.getZBufferFunc(), video::ECFN_EQUAL);
    EXPECT_FALSE(material.getFlag(video::EMF_BACK_FACE_CULLING));
    EXPECT_FALSE(material.getFlag(video::EMF_LIGHTING));
}

TEST_F(BspShaderNode, RegistersInTheTransparentPassWhenItsShaderBlends)
{
    // What counts is whether the stage really blends: "gl_one gl_zero" just replaces what is
    // there, so p3 stays solid. In p4 the first stage has no map and is passed over, the second
    // does not blend, and the added third no longer matters.
    const struct
    {
        const char* name;
        std::initializer_list<const char*> lines;
        E_SCENE_NODE_RENDER_PASS pass;
    } cases[] = {
        {"textures/t/p1", {"{", "surfaceparm trans", "}"}, RENDER_PASS_TRANSPARENT},
        {"textures/t/p2", {"{", "{", "map textures/a.tga", "blendfunc add", "}", "}"}, RENDER_PASS_TRANSPARENT},
        {"textures/t/p3", {"{", "{", "map textures/a.tga", "blendfunc gl_one gl_zero", "}", "}"}, RENDER_PASS_SOLID},
        // The first textured stage decides.
        {"textures/t/p4",
         {"{", "{", "blendfunc add", "}", "{", "map textures/a.tga", "}", "{", "map textures/b.tga", "blendfunc add",
          "}", "}"},
         RENDER_PASS_SOLID},
        {"textures/t/p5", {"{", "surfaceparm nolightmap", "}"}, RENDER_PASS_SOLID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = std::string(c.name) + "\r\n";
        for (const char* line : c.lines)
            script += std::string(line) + "\r\n";
        Files->addFile("scripts/pass.shader", script);
        // A new library for each case, so the script stored under the same path is read afresh
        // rather than taken from an earlier case.
        CBspLevelMesh* level = new CBspLevelMesh(Files, Manager);
        level->getShader("scripts/pass.shader", true);
        CBspShaderSceneNode* node = nodeWith(level->getShader(c.name, true));
        // The library goes before the node registers, so the pass has to come from what the node
        // itself holds.
        level->drop();
        // OnRegisterSceneNode is called directly, without a frame, so exactly one registration is
        // expected after the clearing.
        Manager->Registrations.clear();
        node->OnRegisterSceneNode();
        const std::vector<test::Registration> registrations = Manager->registrationsOf(node);
        ASSERT_EQ(registrations.size(), 1u);
        EXPECT_EQ(registrations[0].pass, c.pass);
        EXPECT_EQ(registrations[0].layer, 0x7FFFFFFF);
        EXPECT_EQ(registrations[0].material, nullptr);
        EXPECT_EQ(registrations[0].userData, nullptr);
        node->remove();
    }
}

TEST_F(BspShaderNode, LightmapStageDrawsTheLevelLightmapWithItsCoordinates)
{
    CBspShaderSceneNode* node = nodeWith(shader("textures/t/lit", {"{", "{", "map $lightmap", "}", "}"}));
    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(Driver->callsOf("material").at(0).material.getTexture(0), Buffer->getMaterial().getTexture(1));
    // The stage draws with the second coordinate set moved into the first: corner 0 goes out with
    // (0.25, 0), not (0, 0).
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(draws[0].vertices[i].TCoords, Buffer->Vertices[i].TCoords2);
}

TEST_F(BspShaderNode, ClampedMapClampsItsTexture)
{
    CBspShaderSceneNode* node = nodeWith(shader("textures/t/clamp", {"{", "{", "clampmap textures/b.tga", "}", "}"}));
    const std::vector<test::DriverCall> materials = materialsAt(node, 0);
    ASSERT_EQ(materials.size(), 1u);
    const video::ITexture* texture = materials[0].material.getTexture(0);
    ASSERT_NE(texture, nullptr);
    // The wrap mode is read from the texture object, not the material, so it applies wherever that
    // same texture object is used.
    EXPECT_EQ(texture->WrapU, video::ETWRAP_CLAMP);
    EXPECT_EQ(texture->WrapV, video::ETWRAP_CLAMP);
}

TEST_F(BspShaderNode, VertexWaveMovesAlongTheNormalWithoutAccumulating)
{
    // The four numbers after "sin" are base, amplitude, phase and frequency. With amplitude 0 the
    // wave is 2 at any time, and along the normal (0, 0, -1) that is a shift of -2 in z.
    CBspShaderSceneNode* node = nodeWith(
        shader("textures/t/wave", {"{", "deformvertexes wave 100 sin 2 0 0 0", "{", "map textures/a.tga", "}", "}"}));
    // Several frames of one node: were the shift applied to the last frame's vertices instead of
    // the source, z would run to -4 and -6.
    for (u32 ms : {0u, 500u, 1000u}) {
        SCOPED_TRACE(ms);
        const std::vector<test::DriverCall> draws = drawAt(node, ms);
        ASSERT_EQ(draws.size(), 1u);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(draws[0].vertices[i].Pos + node->getPosition(),
                      Buffer->Vertices[i].Pos + core::vector3df(0.0f, 0.0f, -2.0f));
    }
}

TEST_F(BspShaderNode, AutospriteFacesTheCameraAndLeavesAnIncompleteQuad)
{
    // Four corners of a quad standing in the y-z plane, and two spare vertices.
    CMeshBuffer<video::S3DVertex2TCoords>* buffer = new CMeshBuffer<video::S3DVertex2TCoords>();
    // Four vertices make one quad. The remaining two are not enough for a second, so they must
    // come out with position and normal unchanged.
    const core::vector3df positions[6] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 4}, {0, 2, 4}, {6, 6, 6}, {7, 6, 6}};
    for (const core::vector3df& p : positions)
        buffer->Vertices.push_back(video::S3DVertex2TCoords(p, core::vector3df(1, 0, 0), video::SColor(0xFFFFFFFF),
                                                            core::vector2df(0, 0), core::vector2df(0, 0)));
    buffer->recalculateBoundingBox();
    ICameraSceneNode* camera =
        Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
    Manager->setActiveCamera(camera);
    CBspShaderSceneNode* node =
        nodeWith(shader("textures/t/sprite", {"{", "deformvertexes autosprite", "{", "map textures/a.tga", "}", "}"}),
                 buffer);
    // Only the test's reference goes here; the node still has to draw the geometry afterwards.
    buffer->drop();

    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    // The quad keeps its size, 4 wide and 2 high, but its corners are laid out anew: vertex 2 goes
    // from y = 0 to y = 2. The new normal (0, 0, -1) points against the view direction.
    ASSERT_EQ(draws.size(), 1u);
    // The camera looks along z with y up: the quad turns into the x-y plane around its centre (0, 1, 2).
    const core::vector3df expected[6] = {{2, 0, 2}, {-2, 2, 2}, {2, 2, 2}, {-2, 0, 2}, {6, 6, 6}, {7, 6, 6}};
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const core::vector3df world = draws[0].vertices[i].Pos + node->getPosition();
        EXPECT_NEAR(world.X, expected[i].X, 1e-4f);
        EXPECT_NEAR(world.Y, expected[i].Y, 1e-4f);
        EXPECT_NEAR(world.Z, expected[i].Z, 1e-4f);
        EXPECT_EQ(draws[0].vertices[i].Normal, i < 4 ? core::vector3df(0, 0, -1) : core::vector3df(1, 0, 0));
    }
}

TEST_F(BspShaderNode, CameraLinesWithoutACameraLeaveTheGeometry)
{
    // Both "autosprite2" and "tcgen environment" depend on the view. No camera is set in this
    // test, so positions and coordinates have to equal those of the source quad.
    CBspShaderSceneNode* node = nodeWith(shader(
        "textures/t/nocam", {"{", "deformvertexes autosprite2", "{", "map textures/a.tga", "tcgen environment", "}", "}"}));
    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    ASSERT_EQ(draws.size(), 1u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[0].vertices[i].Pos + node->getPosition(), Buffer->Vertices[i].Pos);
        EXPECT_EQ(draws[0].vertices[i].TCoords, Buffer->Vertices[i].TCoords);
    }
}

TEST_F(BspShaderNode, KeepsItsShaderWhenTheLibraryGrowsOrGoes)
{
    CBspShaderSceneNode* node = nodeWithStage("blendfunc add");
    // Copied into a string now, so the comparison further down does not read through a pointer the
    // library could have invalidated.
    const std::string name = node->getShader()->name.c_str();
    // Enough further shaders to move the library's records, then no library at all.
    for (int i = 0; i < 40; ++i)
        shader(("textures/t/more" + std::to_string(i)).c_str(), {"{", "}"});
    Level->drop();
    // Keeps the fixture's destructor from dropping the library a second time.
    Level = nullptr;

    EXPECT_EQ(name, "textures/t/stage1");
    EXPECT_EQ(node->getShader()->name.c_str(), name);
    const std::vector<test::DriverCall> materials = materialsAt(node, 0);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0].material.getMaterialType(), video::EMT_TRANS_ADD);
    EXPECT_EQ(Manager->registrationsOf(node).at(0).pass, RENDER_PASS_TRANSPARENT);
}

TEST_F(BspShaderNode, ShaderWithoutBodyCullsDrawsNothingAndIsOpaque)
{
    // A typed constant, because a bare 0 could also be taken as a null name by the other getShader
    // overload. This one picks the shader by index.
    const u32 builtIn = 0;
    CBspShaderSceneNode* node = nodeWith(Level->getShader(builtIn));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    EXPECT_FALSE(node->isTransparent());
    EXPECT_TRUE(drawAt(node, 0).empty());
    // The node still registers, in the solid pass, although nothing is drawn for it.
    EXPECT_EQ(Manager->registrationsOf(node).at(0).pass, RENDER_PASS_SOLID);
}

TEST_F(BspShaderNode, DebugBoxFollowsTheStages)
{
    CBspShaderSceneNode* node = nodeWithStage("");
    node->setDebugDataVisible(1);
    drawAt(node, 0);
    const std::vector<test::DriverCall> boxes = Driver->callsOf("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].box.MaxEdge, core::vector3df(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(boxes[0].color.color, video::SColor(0, 255, 255, 255).color);
    // Cuts the recorded sequence from the last buffer draw on. The box must follow the stage,
    // after a material of its own is set.
    EXPECT_EQ(Driver->sequence().substr(Driver->sequence().rfind("buffer")), "buffer material box");
}

TEST_F(BspShaderNode, CreatorRefusesANullShaderAndTakesANullBuffer)
{
    // A missing shader yields no node, while a missing buffer below yields one whose stage is
    // still drawn, with no vertices.
    EXPECT_EQ(Manager->addBspShaderSceneNode(Buffer, nullptr, nullptr, -1), nullptr);
    CBspShaderSceneNode* node = static_cast<CBspShaderSceneNode*>(
        Manager->addBspShaderSceneNode(nullptr, shader("textures/t/empty", {"{", "{", "map textures/a.tga", "}", "}"}),
                                       nullptr, -1));
    ASSERT_NE(node, nullptr);
    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].vertices.empty());
}

// A node a scene file makes from a level that cannot be had writes the
// file's place again, until it is built from a buffer.
TEST_F(BspShaderNode, AnUnbuiltNodeNamesTheLevelItCouldNotHave)
{
    CBspShaderSceneNode* node =
        new CBspShaderSceneNode(Manager->getRootSceneNode(), Manager, -1, Files, nullptr, nullptr);
    // Gives up the creator's reference. The root node given as parent keeps the node alive, so the
    // pointer can be used further on.
    node->drop();
    io::CAttributes* in = new io::CAttributes(nullptr);
    // This level is not among the files, so the node cannot be built and has to remember all four
    // values. The mixed case shows that the path is written back as it was read.
    in->addString("Mesh", "Maps/Gone.BSP", false);
    in->addInt("MeshIndex", 1, false);
    in->addInt("MeshBuffer", 3, false);
    in->addString("Shader", "textures/t/gone", false);
    node->deserializeAttributes(in, nullptr);
    in->drop();

    // The copy must carry the remembered place along, so both nodes go through the same checks.
    ISceneNode* copy = node->clone();
    // The casts give both pointers one type, without which the braced list would not compile.
    for (const ISceneNode* written : {static_cast<const ISceneNode*>(node), static_cast<const ISceneNode*>(copy)}) {
        io::CAttributes* out = new io::CAttributes(nullptr);
        written->serializeAttributes(out, nullptr);
        EXPECT_STREQ(out->getAttributeAsString("Mesh").c_str(), "Maps/Gone.BSP");
        EXPECT_EQ(out->getAttributeAsInt("MeshIndex"), 1);
        EXPECT_EQ(out->getAttributeAsInt("MeshBuffer"), 3);
        EXPECT_STREQ(out->getAttributeAsString("Shader").c_str(), "textures/t/gone");
        out->drop();
    }
    copy->drop();
}

TEST_F(BspShaderNode, StandardVerticesAreTakenWithoutSecondCoordinates)
{
    CMeshBuffer<video::S3DVertex>* buffer = new CMeshBuffer<video::S3DVertex>();
    buffer->Vertices.push_back(video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(0xFF102030), 0.5f, 0.25f));
    buffer->Indices.push_back(0);
    buffer->recalculateBoundingBox();
    CBspShaderSceneNode* node =
        nodeWith(shader("textures/t/std", {"{", "{", "map $lightmap", "}", "}"}), buffer);
    buffer->drop();
    const std::vector<test::DriverCall> draws = drawAt(node, 0);
    ASSERT_EQ(draws.size(), 1u);
    // With a single vertex the box is one point, so the node sits on the vertex itself.
    EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));
    // The stage asks for second coordinates, which this vertex type lacks. They count as (0, 0);
    // the vertex's own (0.5, 0.25) must not take their place.
    EXPECT_EQ(draws[0].vertices.at(0).TCoords, core::vector2df(0.0f, 0.0f));
}

} // namespace

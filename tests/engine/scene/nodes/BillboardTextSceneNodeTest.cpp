/*
 * Checks how a billboard text node turns a string into glyph quads, from the font's sprites and
 * kernings through vertices and indices to registration and drawing. The fixture builds a
 * recording driver, a recording scene manager and a bitmap font; a case then adds a node, usually
 * adds a camera, and runs one registration pass by hand. Setting a text makes vertices, indices,
 * colours and texture coordinates, while positions come later, in the registration pass and only
 * with a camera. Cases that check positions therefore call registerAll() after addText(), and
 * changes to the sprite bank must come before the node is made.
 */
#include "GlyphFont.h"
#include "RecordingLogger.h"
#include "engine/core/VectorExpectations.h"
#include "engine/gui/FakeFont.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CBillboardTextSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

using namespace vuz;
using namespace vuz::scene;

namespace {

typedef CMeshBuffer<video::S3DVertex> TextGlyphBuffer;

const video::SColor TEXT_TOP(0xFF102030);
const video::SColor TEXT_BOTTOM(0xFF405060);
const core::dimension2d<f32> TEXT_SIZE(20.0f, 10.0f);
const char* const UNSUPPORTED_FONT_MESSAGE = "Sorry, CBillboardTextSceneNode does not support this font type";

// The quad of a glyph, as its four corners from the lower right on.
struct GlyphQuad
{
    // The order is lower right, upper right, upper left, lower left, the same as the four vertices
    // the node writes for a glyph, so corner c can be compared with vertex firstVertex + c.
    core::vector3df corners[4];
};

// A quad centred at (x, y, z) of the given half width and half height, seen
// by a camera looking along +Z with Y up.
GlyphQuad glyphQuadAt(f32 x, f32 y, f32 z, f32 halfWidth, f32 halfHeight)
{
    return {{{x + halfWidth, y - halfHeight, z},
             {x + halfWidth, y + halfHeight, z},
             {x - halfWidth, y + halfHeight, z},
             {x - halfWidth, y - halfHeight, z}}};
}

// Where a glyph's corner lies, to float rounding.
void expectCornerNear(const core::vector3df& actual, const core::vector3df& expected, const std::string& what)
{
    SCOPED_TRACE(what);
    test::expectNear(expected, actual, 1e-4f);
}

// The pointers are set up by the member initialisers in the order they are declared: Manager needs
// Driver, Font needs Texture, and KeepSecond needs SecondTexture. Moving a declaration above the
// one it uses would pass on an uninitialised pointer.
class BillboardTextNode : public testing::Test
{
protected:
    ~BillboardTextNode() override
    {
        // These calls give back the fixture's own references. SecondTexture is not among them
        // because KeepSecond drops it, after this body has run.
        Manager->drop();
        Font->drop();
        Texture->drop();
        Driver->drop();
    }

    void look(const core::vector3df& from, const core::vector3df& at, const core::vector3df& up)
    {
        // Adding the camera is enough to make registration place the glyphs; no further call
        // selects it. No frame runs here to update the node, so its absolute position is brought
        // up to date by hand.
        ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, from, at);
        camera->setUpVector(up);
        camera->updateAbsolutePosition(false);
    }
    void lookAlongZ() { look(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0)); }

    // The result belongs to its parent, the root node, so a caller ends it with remove() and not
    // with drop(). A null font stands for the fixture's Font, which means this helper cannot be
    // used to try a missing font. The fixed 3 is the node's id.
    CBillboardTextSceneNode* addText(const wchar_t* text, const core::dimension2d<f32>& size = TEXT_SIZE,
                                     const core::vector3df& position = core::vector3df(0, 0, 0),
                                     gui::IGUIFont* font = nullptr)
    {
        ISceneNode* node = Scene->addBillboardTextSceneNode(font ? font : Font, text, nullptr, size, position, 3,
                                                            TEXT_TOP, TEXT_BOTTOM);
        // Registration works from the absolute transformation, so the position given above has to
        // reach it before registerAll() runs.
        node->updateAbsolutePosition(false);
        return static_cast<CBillboardTextSceneNode*>(node);
    }

    void registerAll()
    {
        // Starting from an empty list lets a case call this several times and look at the last
        // pass alone, for example after hiding a node.
        Manager->Registrations.clear();
        Manager->getRootSceneNode()->OnRegisterSceneNode();
    }

    test::RecordingSpriteBank* bank() const
    {
        // The cast holds for the font made by glyphFont(), whose bank is a recording one.
        return static_cast<test::RecordingSpriteBank*>(Font->getSpriteBank());
    }
    // A second texture, holding the "B".
    void moveBToSecondTexture()
    {
        // This has to run before addText(): the node makes one buffer for each texture the bank
        // has at that moment, and a texture added later gets none.
        bank()->addTexture(SecondTexture);
        bank()->getSprites()[test::GLYPH_B].Frames[0].TextureIndex = 1;
    }

    static const TextGlyphBuffer* buffer(const CBillboardTextSceneNode* node, u32 k)
    {
        // The node must have a mesh, which it lacks when its font was refused. The cast rests on
        // the text's buffers holding S3DVertex vertices.
        return static_cast<const TextGlyphBuffer*>(node->getMesh()->getMeshBuffer(k));
    }
    static u32 vertexTotal(const CBillboardTextSceneNode* node)
    {
        u32 total = 0;
        for (u32 k = 0; k < node->getMesh()->getMeshBufferCount(); ++k)
            total += buffer(node, k)->getVertexCount();
        return total;
    }
    static u32 indexTotal(const CBillboardTextSceneNode* node)
    {
        u32 total = 0;
        for (u32 k = 0; k < node->getMesh()->getMeshBufferCount(); ++k)
            total += buffer(node, k)->getIndexCount();
        return total;
    }

    static void expectQuad(const TextGlyphBuffer* glyphs, u32 firstVertex, const GlyphQuad& expected)
    {
        // Keeps the loop below from reading past the vertices. The assertion leaves only this
        // helper, so the calling case goes on.
        ASSERT_LE(firstVertex + 4, glyphs->getVertexCount());
        for (u32 c = 0; c < 4; ++c)
            expectCornerNear(glyphs->Vertices[firstVertex + c].Pos, expected.corners[c],
                       "corner " + std::to_string(firstVertex + c));
    }
    // The middle and half width along X of a glyph's quad.
    static void quadSpan(const TextGlyphBuffer* glyphs, u32 firstVertex, f32& middle, f32& half)
    {
        // Vertex 0 is the lower right corner and vertex 2 the upper left one. With X values of -2
        // and -10 the middle is -6 and the half width 4. This reads the width properly only while
        // the text runs along X, as it does after lookAlongZ().
        const f32 right = glyphs->Vertices[firstVertex].Pos.X;
        const f32 left = glyphs->Vertices[firstVertex + 2].Pos.X;
        middle = (right + left) / 2.0f;
        half = (right - left) / 2.0f;
    }

    test::RecordingVideoDriver* Driver = new test::RecordingVideoDriver();
    test::RecordingSceneManager* Manager = new test::RecordingSceneManager(Driver);
    ISceneManager* Scene = Manager;
    test::TestTexture* Texture = new test::TestTexture("glyphs", core::dimension2d<s32>(32, 16));
    test::TestTexture* SecondTexture = new test::TestTexture("more glyphs", core::dimension2d<s32>(64, 64));
    test::FakeBitmapFont* Font = test::glyphFont(Texture);

private:
    // Members are destroyed after the body of the fixture's destructor, so the second texture gets
    // its drop once the manager and the font have been let go.
    struct TextureDrop
    {
        test::TestTexture* texture;
        ~TextureDrop() { texture->drop(); }
    } KeepSecond{SecondTexture};
};

TEST_F(BillboardTextNode, TwoGlyphsShareTheSizeByTheirPixelWidthsCentredOnTheNode)
{
    lookAlongZ();
    CBillboardTextSceneNode* node = addText(L"AB", TEXT_SIZE, core::vector3df(1, 2, 3));
    registerAll();

    // L = 8 + 12 = 20: "A" spans 8 units centred at P - 6h, "B" 12 units at
    // P + 4h, both 10 high; h is +X and the lower edge -Y.
    ASSERT_EQ(node->getMesh()->getMeshBufferCount(), 1u);
    // With P = (1, 2, 3) the centres lie at x = 1 - 6 = -5 and x = 1 + 4 = 5. The quads meet at x
    // = -1, and the text reaches from -9 to 11.
    const TextGlyphBuffer* glyphs = buffer(node, 0);
    ASSERT_EQ(glyphs->getVertexCount(), 8u);
    expectQuad(glyphs, 0, glyphQuadAt(-5, 2, 3, 4, 5));
    expectQuad(glyphs, 4, glyphQuadAt(5, 2, 3, 6, 5));
    EXPECT_EQ(glyphs->Indices.size(), 12u);
    // Each glyph is two triangles, 0 2 1 and 0 3 2, and the second glyph repeats them with 4 added
    // because its vertices start at 4.
    const u16 indices[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(glyphs->Indices[i], indices[i]) << i;

    // Texel edges widened by half a texel on the 32 x 16 texture.
    const f32 top = -0.5f / 16.0f, bottom = 10.5f / 16.0f;
    // The entries follow the corner order of the quads. "A" covers the texels 0 to 8 and "B" 8 to
    // 20, so the right edge of "B" is (20 + 0.5) / 32 and its left edge (8 - 0.5) / 32.
    const core::vector2df texture[8] = {{8.5f / 32, bottom},  {8.5f / 32, top},  {-0.5f / 32, top},
                                        {-0.5f / 32, bottom}, {20.5f / 32, bottom}, {20.5f / 32, top},
                                        {7.5f / 32, top},     {7.5f / 32, bottom}};
    // Lower right, upper right, upper left, lower left: the two middle entries are the upper
    // corners and take the top colour.
    const video::SColor shades[4] = {TEXT_BOTTOM, TEXT_TOP, TEXT_TOP, TEXT_BOTTOM};
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(glyphs->Vertices[i].TCoords.X, texture[i].X) << i;
        EXPECT_FLOAT_EQ(glyphs->Vertices[i].TCoords.Y, texture[i].Y) << i;
        EXPECT_EQ(glyphs->Vertices[i].Color, shades[i % 4]) << i;
        // The camera looks along +Z, so a normal of -Z points back at it.
        expectCornerNear(glyphs->Vertices[i].Normal, core::vector3df(0, 0, -1), "normal " + std::to_string(i));
    }
    // Each glyph asks for its kerning after the one before it.
    const std::vector<std::pair<wchar_t, wchar_t>> asked = {{L'A', L'\0'}, {L'B', L'A'}};
    // The list holds exactly one question for each glyph, so making the node and registering it
    // lay the text out once between them. The first glyph has nothing before it and asks with a
    // zero character.
    EXPECT_EQ(Font->KerningAsked, asked);
}

// L is the sum of widths and kernings; a sum of 0 or less counts as 1, so
// the glyphs grow past the size rather than dividing by zero.
TEST_F(BillboardTextNode, KerningsJoinTheWidthsTheGlyphsShare)
{
    struct Case
    {
        const char* name;
        s32 kerning;
        f32 width;
        f32 middleA, halfA, middleB, halfB;
    };
    // Kerning follows a glyph's width. With 5, L = 8 + 5 + 12 + 5 = 30 over width 30 gives scale
    // 1: "A" is centred at -15 + 4 = -11 and "B" at -15 + 13 + 6 = 4. With -10, L = 0 counts as 1
    // and the scale is 20: "A" has half width 80 and centre -10 + 80 = 70, while "B" starts at -10
    // - 2 * 20 = -50 and is centred at -50 + 120 = 70. With -15, "B" starts at -150 and is centred
    // at -30.
    const Case cases[] = {
        {"no kerning", 0, 20, -6, 4, 4, 6},
        {"kerning 5 over width 30", 5, 30, -11, 4, 4, 6},
        {"sum 0 counts as 1", -10, 20, 70, 80, 70, 120},
        {"negative sum counts as 1", -15, 20, 70, 80, -30, 120},
    };
    lookAlongZ();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kerning has to be in place before the text is laid out, hence a new node for every
        // case.
        Font->KerningWidth = c.kerning;
        CBillboardTextSceneNode* node = addText(L"AB", core::dimension2d<f32>(c.width, 10));
        registerAll();
        f32 middle = 0, half = 0;
        quadSpan(buffer(node, 0), 0, middle, half);
        EXPECT_NEAR(middle, c.middleA, 1e-4f);
        EXPECT_NEAR(half, c.halfA, 1e-4f);
        quadSpan(buffer(node, 0), 4, middle, half);
        EXPECT_NEAR(middle, c.middleB, 1e-4f);
        EXPECT_NEAR(half, c.halfB, 1e-4f);
        // The parent holds the only reference, so this ends the node and keeps it out of the next
        // case's registration pass.
        node->remove();
    }
}

// Looking down the up vector the cross product vanishes: the horizontal is
// the up vector with x and y swapped.
TEST_F(BillboardTextNode, LookingAlongTheUpVectorLaysTheTextAlongTheSwappedUp)
{
    // The view direction is (0, -1, 0), exactly opposite to the up vector, which is what makes
    // their cross product zero.
    look(core::vector3df(0, 10, 0), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
    CBillboardTextSceneNode* node = addText(L"AB");
    registerAll();
    // h = (1, 0, 0); v = h x (0, -1, 0) = (0, 0, -1).
    const TextGlyphBuffer* glyphs = buffer(node, 0);
    // "A" still spans x from -10 to -2, as it does when seen along +Z. Its height now lies along
    // Z, with the lower edge on the side of v at z = -5.
    const GlyphQuad a = {{{-2, 0, -5}, {-2, 0, 5}, {-10, 0, 5}, {-10, 0, -5}}};
    expectQuad(glyphs, 0, a);
    expectCornerNear(glyphs->Vertices[0].Normal, core::vector3df(0, 1, 0), "normal");
}

TEST_F(BillboardTextNode, EveryCharacterMakesFourVerticesAndSixIndicesAgainAfterANewText)
{
    moveBToSecondTexture();
    const wchar_t* const texts[] = {L"", L"A", L"AB", L"ABBA", L"BBBBB", L"A?B"};
    // Entry i is the length of texts[i], and the loop bound 6 must change along with both lists.
    // The "?" counts like any other character here: "A?B" has to give 12 vertices and 18 indices.
    const u32 lengths[] = {0, 1, 2, 4, 5, 3};
    lookAlongZ();
    CBillboardTextSceneNode* node = addText(L"");
    // The buffers follow the bank's textures and not the text, so both are there even while the
    // text is empty.
    ASSERT_EQ(node->getMesh()->getMeshBufferCount(), 2u);
    for (u32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The second round sets the same text again. The counts would double if setText() added to
        // the old glyphs instead of replacing them.
        for (int round = 0; round < 2; ++round) {
            node->setText(texts[i]);
            EXPECT_EQ(vertexTotal(node), 4 * lengths[i]);
            EXPECT_EQ(indexTotal(node), 6 * lengths[i]);
        }
    }
    // "ABBA": two glyphs in each texture's buffer, indexed from that buffer's start.
    node->setText(L"ABBA");
    const u16 indices[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (u32 k = 0; k < 2; ++k) {
        ASSERT_EQ(buffer(node, k)->getVertexCount(), 8u);
        for (u32 i = 0; i < 12; ++i)
            EXPECT_EQ(buffer(node, k)->Indices[i], indices[i]) << k << ", " << i;
    }
    EXPECT_EQ(node->getText(), core::stringw(L"ABBA"));
    // A null text counts as an empty one and clears the glyphs of the text before it.
    node->setText(nullptr);
    EXPECT_EQ(node->getText(), core::stringw(L""));
    EXPECT_EQ(vertexTotal(node), 0u);
}

TEST_F(BillboardTextNode, EachTextureHasABufferRegisteredAndDrawnByItsNumber)
{
    moveBToSecondTexture();
    lookAlongZ();
    CBillboardTextSceneNode* node = addText(L"AB");
    ASSERT_EQ(node->getMaterialCount(), 2u);
    EXPECT_EQ(node->getMaterial(0).getTexture(0), Texture);
    EXPECT_EQ(node->getMaterial(1).getTexture(0), SecondTexture);

    registerAll();
    const std::vector<test::Registration> entries = Manager->registrationsOf(node);
    ASSERT_EQ(entries.size(), 2u);
    for (u32 k = 0; k < 2; ++k) {
        EXPECT_EQ(entries[k].pass, RENDER_PASS_TRANSPARENT);
        EXPECT_EQ(entries[k].material, &node->getMaterial(k));
        // The user data is the buffer's index plus one, which leaves null free to mean that no
        // buffer was named.
        EXPECT_EQ(entries[k].userData, reinterpret_cast<void*>(static_cast<std::uintptr_t>(k + 1)));
        EXPECT_EQ(entries[k].sortPosition, nullptr);
        EXPECT_EQ(entries[k].layer, 0x7FFFFFFF);
    }

    // The number 2 names the buffer with index 1, the one holding "B".
    node->render(reinterpret_cast<void*>(2));
    const std::vector<test::DriverCall> draws = Driver->callsOf("buffer");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].buffer, node->getMesh()->getMeshBuffer(1));
    EXPECT_EQ(Driver->callsOf("material").back().material.getTexture(0), SecondTexture);
    const std::vector<test::DriverCall> transforms = Driver->callsOf("transform");
    ASSERT_FALSE(transforms.empty());
    EXPECT_EQ(transforms.back().state, video::ETS_WORLD);
    EXPECT_TRUE(transforms.back().matrix.isIdentity()) << "the glyphs are in world space";

    // No user data, or a number past the buffers, draws nothing.
    for (std::uintptr_t data : {0u, 3u, 100u})
        node->render(reinterpret_cast<void*>(data));
    // The count is still 1 from the call with 2 above. With two buffers only the numbers 1 and 2
    // are in range, so 3 is the first one past the end.
    EXPECT_EQ(Driver->callsOf("buffer").size(), 1u);
}

TEST_F(BillboardTextNode, PastTheBuffersTheMaterialIsTheTransparentTemplate)
{
    CBillboardTextSceneNode* node = addText(L"A");
    const video::SMaterial& glyphs = node->getMaterial(0);
    // The index equals the count and is thus the first one past the buffers. It yields a material
    // of the node's own, which has the same settings as the glyphs' but no texture.
    const video::SMaterial& pattern = node->getMaterial(node->getMaterialCount());
    EXPECT_NE(&glyphs, &pattern);
    for (const video::SMaterial* m : {&glyphs, &pattern}) {
        EXPECT_EQ(m->getMaterialType(), video::EMT_TRANS_ALPHACH);
        EXPECT_FLOAT_EQ(m->getParam1(), 1.0f / 255.0f);
        // Depth is tested but not written: nearer geometry hides the glyphs, while the transparent
        // parts of a quad do not block what is drawn behind it later.
        EXPECT_FALSE(m->getFlag(video::EMF_ZWRITE_ENABLE));
        EXPECT_TRUE(m->getFlag(video::EMF_ZBUFFER));
        EXPECT_FALSE(m->getFlag(video::EMF_LIGHTING));
        EXPECT_FALSE(m->getFlag(video::EMF_BACK_FACE_CULLING));
    }
    EXPECT_EQ(pattern.getTexture(0), nullptr);
    // Not the flat text's type: a scene file tells the two apart by it.
    EXPECT_EQ(node->getType(), makeSceneNodeTypeCode('b', 't', 'x', 't'));
    EXPECT_EQ(node->getAutomaticCulling(), EAC_BOX);
}

TEST_F(BillboardTextNode, OneColourPaintsTheGlyphsButKeepsTheShadesForTheNextText)
{
    CBillboardTextSceneNode* node = addText(L"AB");
    // This pointer is used again after setText() below, so the case also relies on the node
    // refilling its buffer rather than replacing it.
    const TextGlyphBuffer* glyphs = buffer(node, 0);
    video::SColor top, bottom;

    // The single colour goes into the vertices alone. The stored top and bottom shades stay as
    // they were, and the next setText() paints with them.
    node->setColor(video::SColor(0xFFABCDEF));
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(glyphs->Vertices[i].Color, video::SColor(0xFFABCDEF)) << i;
    node->getColor(top, bottom);
    EXPECT_EQ(top, TEXT_TOP);
    EXPECT_EQ(bottom, TEXT_BOTTOM);
    node->setText(L"BA");
    EXPECT_EQ(glyphs->Vertices[1].Color, TEXT_TOP);
    EXPECT_EQ(glyphs->Vertices[0].Color, TEXT_BOTTOM);

    const video::SColor newTop(0xFF0000FF), newBottom(0xFFFF0000);
    // With two colours the stored shades change too, so getColor() returns the new pair.
    node->setColor(newTop, newBottom);
    node->getColor(top, bottom);
    EXPECT_EQ(top, newTop);
    EXPECT_EQ(bottom, newBottom);
    node->setTextColor(video::SColor(0xFF00FF00));
    EXPECT_EQ(node->getTextColor(), video::SColor(0xFF00FF00));
    node->setText(L"AB");
    // This repaints every vertex, so the loop below holds whatever setTextColor() and setText()
    // have left in the colours.
    node->setColor(newTop, newBottom);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(glyphs->Vertices[i].Color, (i % 4 == 1 || i % 4 == 2) ? newTop : newBottom) << i;
}

TEST_F(BillboardTextNode, ZeroSidesOfTheSizeAreStoredAsOne)
{
    struct Case
    {
        core::dimension2d<f32> given, stored;
    };
    // Each side is treated by itself, so {0, 7} becomes {1, 7}. Only an exact zero is replaced:
    // the negative width -4 is stored as given.
    const Case cases[] = {
        {{0, 0}, {1, 1}}, {{0, 7}, {1, 7}}, {{5, 0}, {5, 1}}, {{20, 10}, {20, 10}}, {{-4, 2}, {-4, 2}}};
    CBillboardTextSceneNode* node = addText(L"A", core::dimension2d<f32>(0, 0));
    EXPECT_EQ(node->getSize(), core::dimension2d<f32>(1, 1)) << "from the constructor";
    for (const Case& c : cases) {
        node->setSize(c.given);
        EXPECT_EQ(node->getSize(), c.stored) << c.given.Width << " x " << c.given.Height;
    }
}

TEST_F(BillboardTextNode, TheBoxIsTheGlyphsInNodeSpaceAndZeroWithoutAnInverse)
{
    lookAlongZ();
    CBillboardTextSceneNode* node = addText(L"AB", TEXT_SIZE, core::vector3df(1, 2, 3));
    registerAll();
    // In the world the glyphs span x from -9 to 11 and y from -3 to 7 at z = 3. Taking the node's
    // position (1, 2, 3) away gives -10 to 10, -5 to 5 and 0.
    expectCornerNear(node->getBoundingBox().MinEdge, core::vector3df(-10, -5, 0), "min");
    expectCornerNear(node->getBoundingBox().MaxEdge, core::vector3df(10, 5, 0), "max");

    node->setScale(core::vector3df(0, 0, 0));
    // The zero scale has to reach the absolute transformation first, since that is the matrix
    // which then has no inverse. The box must become zero and not keep its earlier edges.
    node->updateAbsolutePosition(false);
    registerAll();
    expectCornerNear(node->getBoundingBox().MinEdge, core::vector3df(0, 0, 0), "min");
    expectCornerNear(node->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0), "max");
}

TEST_F(BillboardTextNode, RegistersNothingNotEvenItsChildrenWhenHiddenOrWithoutACamera)
{
    CBillboardTextSceneNode* node = addText(L"AB");
    ISceneNode* child = Scene->addBillboardTextSceneNode(Font, L"B", node);
    registerAll();
    EXPECT_TRUE(Manager->Registrations.empty()) << "no camera";
    // The vertices exist as soon as the text is set, but they stay at the origin until a
    // registration pass finds a camera.
    EXPECT_EQ(buffer(node, 0)->Vertices[0].Pos, core::vector3df(0, 0, 0)) << "not placed";

    lookAlongZ();
    registerAll();
    EXPECT_EQ(Manager->registrationsOf(node).size(), 1u);
    EXPECT_EQ(Manager->registrationsOf(child).size(), 1u);

    // Only the parent is hidden. The child is still visible itself and drops out because the
    // parent does not pass the registration on.
    node->setVisible(false);
    registerAll();
    EXPECT_TRUE(Manager->registrationsOf(node).empty());
    EXPECT_TRUE(Manager->registrationsOf(child).empty());
}

// A font that says it is a bitmap font but is none is refused as well.
class ClaimingBitmapFont : public test::FakeFont
{
public:
    // This answer gets past a check of getType() alone, so the node has to find out in another way
    // that the font lacks what a bitmap font offers.
    gui::EGUI_FONT_TYPE getType() const override { return gui::EGFT_BITMAP; }
};

TEST_F(BillboardTextNode, AnotherFontIsLoggedAndLeavesTheTextWithoutGlyphs)
{
    lookAlongZ();
    // Both fonts live on the stack and must never be deleted by a drop(), so their reference
    // counts have to be back at 1 by the end of each round.
    test::FakeFont plain;
    ClaimingBitmapFont claiming;
    for (gui::IGUIFont* font : {static_cast<gui::IGUIFont*>(&plain), static_cast<gui::IGUIFont*>(&claiming)}) {
        // A fresh logger for each font makes the expected count exactly one line.
        test::AttachedLogger log;
        CBillboardTextSceneNode* node = addText(L"AB", TEXT_SIZE, core::vector3df(0, 0, 0), font);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, UNSUPPORTED_FONT_MESSAGE);
        EXPECT_EQ(log.lines()[0].level, ELL_INFORMATION);
        EXPECT_EQ(node->getMesh(), nullptr);
        EXPECT_EQ(node->getMaterialCount(), 0u);
        // There are no buffers, so even index 0 lies past them and yields the template material.
        EXPECT_EQ(node->getMaterial(0).getMaterialType(), video::EMT_TRANS_ALPHACH);
        EXPECT_EQ(node->getText(), core::stringw(L"AB"));
        // With no mesh to fill, these calls must still be harmless, and the text is still stored.
        node->setText(L"BA");
        node->setColor(TEXT_TOP);
        node->setColor(TEXT_TOP, TEXT_BOTTOM);
        EXPECT_EQ(node->getText(), core::stringw(L"BA"));
        registerAll();
        EXPECT_TRUE(Manager->registrationsOf(node).empty());
        EXPECT_EQ(font->getReferenceCount(), 1) << "not kept";
        node->remove();
    }
}

// Font files are not trusted: a glyph the bank cannot show is left out, and
// the text is laid out as if it were not there.
TEST_F(BillboardTextNode, GlyphsTheBankCannotShowAreLeftOut)
{
    struct Case
    {
        const char* name;
        u32 sprite;
        u32 texture, rect;
        bool framed;
        bool textureAddedLater;
    };
    // Sprite 2 is the one each case adds.
    const Case cases[] = {
        {"sprite past the bank", 99, 0, 0, true, false},
        {"sprite without frames", 2, 0, 0, false, false},
        {"texture past the bank", 2, 5, 0, true, false},
        {"rectangle past the bank", 2, 0, 9, true, false},
        {"texture the bank got after the node", 2, 1, 0, true, true},
    };
    lookAlongZ();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestTexture texture("glyphs", core::dimension2d<s32>(32, 16));
        test::FakeBitmapFont* font = test::glyphFont(&texture);
        test::RecordingSpriteBank* glyphs = static_cast<test::RecordingSpriteBank*>(font->getSpriteBank());
        // The sprite is added in every case, even in the first one, where the character points at
        // sprite 99 instead.
        if (c.framed)
            glyphs->getSprites().push_back(test::glyphSprite(c.texture, c.rect));
        else
            glyphs->getSprites().push_back(gui::SGUISprite());
        font->SpriteOf[L'X'] = c.sprite;

        CBillboardTextSceneNode* node = addText(L"AXB", TEXT_SIZE, core::vector3df(0, 0, 0), font);
        if (c.textureAddedLater) {
            glyphs->addTexture(&texture);
            node->setText(L"AXB");
        }
        registerAll();
        // Only "A" and "B" remain, with four vertices each. Their centres -6 and 4 are those of a
        // plain "AB", so the missing glyph adds no width either.
        ASSERT_EQ(vertexTotal(node), 8u);
        EXPECT_EQ(indexTotal(node), 12u);
        expectQuad(buffer(node, 0), 0, glyphQuadAt(-6, 0, 0, 4, 5));
        expectQuad(buffer(node, 0), 4, glyphQuadAt(4, 0, 0, 6, 5));
        // The node goes before its font and the font before the texture, which is a local and has
        // to outlive the references to it.
        node->remove();
        font->drop();
    }
}

TEST_F(BillboardTextNode, ATextureWithoutSizeGivesTextureCoordinatesZero)
{
    struct Case
    {
        const char* name;
        core::dimension2d<s32> size;
        bool present;
        bool usTaken, vsTaken;
    };
    // Width and height are judged separately: a texture of 0 x 16 loses only its horizontal
    // coordinates, and the vertical ones are still 10.5 / 16 and -0.5 / 16. A negative side counts
    // as no size, and a null texture entry still gets a buffer with the glyph in it.
    const Case cases[] = {
        {"no size", {0, 0}, true, false, false},
        {"no width", {0, 16}, true, false, true},
        {"no height", {32, 0}, true, true, false},
        {"negative size", {-32, -16}, true, false, false},
        {"empty texture entry", {0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestTexture texture("glyphs", c.size);
        test::FakeBitmapFont* font = test::glyphFont(c.present ? &texture : nullptr);
        CBillboardTextSceneNode* node = addText(L"B", TEXT_SIZE, core::vector3df(0, 0, 0), font);
        const TextGlyphBuffer* glyphs = buffer(node, 0);
        ASSERT_EQ(glyphs->getVertexCount(), 4u);
        // Two opposite corners are enough to see all four texture edges. No camera is needed, as
        // texture coordinates are set along with the text.
        const core::vector2df& lowerRight = glyphs->Vertices[0].TCoords;
        const core::vector2df& upperLeft = glyphs->Vertices[2].TCoords;
        EXPECT_FLOAT_EQ(lowerRight.X, c.usTaken ? 20.5f / 32 : 0.0f);
        EXPECT_FLOAT_EQ(upperLeft.X, c.usTaken ? 7.5f / 32 : 0.0f);
        EXPECT_FLOAT_EQ(lowerRight.Y, c.vsTaken ? 10.5f / 16 : 0.0f);
        EXPECT_FLOAT_EQ(upperLeft.Y, c.vsTaken ? -0.5f / 16 : 0.0f);
        node->remove();
        font->drop();
    }
}

// Glyphs without width leave nothing to share the size by: they stack at the
// left end instead of dividing by zero.
TEST_F(BillboardTextNode, GlyphsWithoutWidthStackAtTheStartOfTheText)
{
    // The reference reaches into the bank itself, so the rectangles are narrowed in place, before
    // the node reads them.
    core::array<core::rect<s32>>& rects = bank()->getPositions();
    for (u32 i = 0; i < rects.size(); ++i)
        rects[i].LowerRightCorner.X = rects[i].UpperLeftCorner.X;
    lookAlongZ();
    CBillboardTextSceneNode* node = addText(L"AB");
    registerAll();
    for (u32 i = 0; i < 8; ++i) {
        // The widths add up to 0, which counts as 1, and every half width is 0. Both glyphs
        // therefore stay at the start, x = -20 / 2 = -10, and keep their full height of 10.
        const core::vector3df& p = buffer(node, 0)->Vertices[i].Pos;
        EXPECT_FLOAT_EQ(p.X, -10.0f) << i;
        EXPECT_FLOAT_EQ(std::fabs(p.Y), 5.0f) << i;
    }
}

// Indices are 16 bits: a buffer takes glyphs while it can still address them.
TEST_F(BillboardTextNode, ABufferStopsTakingGlyphsAtSixteenBitIndices)
{
    // A 16-bit index reaches 65536 vertices, which is 16384 glyphs of four, so this text is one
    // glyph too long.
    const std::wstring text(16385, L'A');
    CBillboardTextSceneNode* node = addText(text.c_str());
    const TextGlyphBuffer* glyphs = buffer(node, 0);
    EXPECT_EQ(glyphs->getVertexCount(), 65536u);
    EXPECT_EQ(glyphs->getIndexCount(), 6u * 16384u);
    // The last glyph starts at vertex 65532 and its indices end with offset 2, hence 65534.
    EXPECT_EQ(glyphs->Indices[glyphs->getIndexCount() - 1], 65534);
}

TEST_F(BillboardTextNode, CreatorsNeedAFontAndAddTheNodeToTheGivenParentOrTheRoot)
{
    // Counting the root's children before and after shows that a refused creation leaves no node
    // behind in the tree.
    const size_t before = Manager->getRootSceneNode()->getChildren().size();
    EXPECT_EQ(Scene->addBillboardTextSceneNode(nullptr, L"AB"), nullptr);
    EXPECT_EQ(Scene->addTextSceneNode(nullptr, L"AB"), nullptr);
    EXPECT_EQ(Manager->getRootSceneNode()->getChildren().size(), before);

    CBillboardTextSceneNode* node = addText(L"AB", TEXT_SIZE, core::vector3df(4, 5, 6));
    EXPECT_EQ(node->getParent(), Manager->getRootSceneNode());
    EXPECT_EQ(node->getID(), 3);
    EXPECT_EQ(node->getPosition(), core::vector3df(4, 5, 6));
    EXPECT_EQ(node->getReferenceCount(), 1) << "owned by its parent";
    // A null text is accepted, unlike a null font, and reads back as empty.
    ISceneNode* child = Scene->addBillboardTextSceneNode(Font, nullptr, node);
    EXPECT_EQ(child->getParent(), node);
    EXPECT_EQ(static_cast<CBillboardTextSceneNode*>(child)->getText(), core::stringw(L""));
}

} // namespace

/*
 * Pins how SMaterial keeps its sort key and change bits, and how its comparisons use them. A
 * setter stores a value and marks the key part that depends on it; refreshSortKey or a comparison
 * later recomputes only the marked parts and clears their marks. Much of the file therefore
 * refreshes a material, makes one change, then looks at the marks or the new key. The remaining
 * tests cover the derived colour-material flag, texture reference counts, per-layer matrices, the
 * ways two materials can be equal or ordered, and the table of type names.
 */
#include "TestColors.h"

#include "video/ITexture.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using namespace vuz;
using video::E_MATERIAL_FLAG;
using video::E_MATERIAL_TYPE;
using video::SColor;
using video::SMaterial;

// Stands in for a real texture where only its address and reference count matter: materials hash
// and order textures by pointer and never need pixels here, so lock can return null.
class FakeTexture : public video::ITexture
{
public:
    FakeTexture() : ITexture("fake"), Size(1, 1) {}

    void* lock(bool) override { return nullptr; }
    void unlock() override {}
    const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
    const core::dimension2d<s32>& getSize() const override { return Size; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
    u32 getPitch() const override { return 4; }
    void regenerateMipMapLevels() override {}

private:
    // A member because the size getters return references, which must stay valid after the call.
    core::dimension2d<s32> Size;
};

using test::BLUE;
using test::GREEN;
using test::RED;

// Key parts: type nibble and flag bits 1-4, texture hash, state hash, request.
u32 typeAndFlagsPart(const SMaterial& m) { return m.getSortKey() >> 24; }
// The texture hash sits in key bits 12 to 23 and the state hash in bits 1 to 11. For the key 0xA71
// the texture part is 0 and the state part is 0x538.
u32 texturePart(const SMaterial& m) { return (m.getSortKey() >> 12) & 0xFFF; }
u32 statePart(const SMaterial& m) { return (m.getSortKey() >> 1) & 0x7FF; }

// A new material starts with its state part marked as due. Refreshing clears that mark, so key
// marks seen afterwards come from the test's own writes.
SMaterial refreshed()
{
    SMaterial m;
    m.refreshSortKey();
    return m;
}

TEST(Material, DefaultsMatchTheRecordLayout)
{
    const SMaterial m;
    // Reading the key does not compute it: before any refresh it holds only the colour-material
    // request in bit 0. The 0xFC below marks the state part (0x4) and the bits above the key
    // parts, but not type (0x1) or texture (0x2).
    EXPECT_EQ(m.getSortKey(), 1u);
    EXPECT_EQ(m.getChangeBits(), 0xFCu);
    EXPECT_EQ(m.getMaterialType(), video::EMT_SOLID);
    EXPECT_EQ(m.getFlags(), 903u);
    EXPECT_EQ(m.getZBufferWord(), 3u);
    EXPECT_EQ(m.getZBufferFunc(), video::ECFN_LESSEQUAL);
    EXPECT_EQ(m.getAmbientColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(m.getEmissiveColor().color, 0u);
    EXPECT_EQ(m.getSpecularColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(m.getDiffuseColor().color, 0xFFFFFFFFu);
    EXPECT_EQ(m.getShininess(), 0.0f);
    EXPECT_EQ(m.getThickness(), 1.0f);
    EXPECT_EQ(m.getParam1(), 0.0f);
    EXPECT_EQ(m.getParam2(), 0.0f);
    EXPECT_EQ(m.getConstantAlpha(), 0.0f);
    EXPECT_EQ(m.getParam4(), 0.0f);
    EXPECT_TRUE(m.isColorMaterial());
    EXPECT_TRUE(m.getFlag(video::EMF_COLOR_MATERIAL));
    // The material is const, so asking for a layer's matrix yields an identity without creating
    // one. A non-const call would allocate the matrix and is used elsewhere in this file to do
    // just that.
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) {
        EXPECT_EQ(m.getTexture(i), nullptr);
        EXPECT_EQ(m.getTextureMatrixPointer(i), nullptr);
        EXPECT_TRUE(m.getTextureMatrix(i).isIdentity());
    }
    EXPECT_EQ(m.getTexture(4), nullptr);
}

TEST(Material, FreshKeyComputesOnlyTheStateHash)
{
    const SMaterial a;
    const SMaterial b;
    // The comparison is what refreshes both keys, even though the materials are const. The key
    // goes from 1 to 0xA71, and the change bits lose 0x4, going from 0xFC to 0xF8.
    EXPECT_TRUE(a == b);
    // 0xFC lacks the type and texture bits: those parts stay 0. The state
    // hash of the default words folds to 0xA70 >> 1.
    EXPECT_EQ(a.getSortKey(), 0xA71u);
    EXPECT_EQ(a.getChangeBits(), 0xF8u);
}

TEST(Material, TypeNibbleOfTheKey)
{
    // The nibble is minus twice the type, modulo 16, so higher types tend to sort first until it
    // wraps: type 3 gives 16 - 6 = 10, type 15 gives 32 - 30 = 2. Types eight apart share a
    // nibble, as 8 and 16 do.
    const std::vector<std::pair<s32, u32>> cases = {
        {1, 14}, {2, 12}, {3, 10}, {8, 0}, {15, 2}, {16, 0}, {27, 10}, {28, 8},
    };
    for (const auto& c : cases) {
        SMaterial m;
        m.setMaterialType(static_cast<E_MATERIAL_TYPE>(c.first));
        m.refreshSortKey();
        EXPECT_EQ(m.getSortKey() >> 28, c.second) << "type " << c.first;
        // Flags 903 put lighting and the derived colour material (bits 1, 2)
        // into key bits 24-27.
        EXPECT_EQ((m.getSortKey() >> 24) & 0xF, 0x3u) << "type " << c.first;
        EXPECT_EQ(m.getChangeBits() & video::EMC_KEY_PARTS, 0u);
    }
}

TEST(Material, FlagBitsOfTheKey)
{
    struct Case
    {
        E_MATERIAL_FLAG flag;
        bool value;
        u32 topByte;
    };
    // Only flag bits 1 to 4 reach the key; Gouraud (bit 0) does not.
    const std::vector<Case> cases = {
        {video::EMF_NORMALIZE_NORMALS, true, 0x7},
        {video::EMF_FOG_ENABLE, true, 0xB},
        {video::EMF_GOURAUD_SHADING, false, 0x3},
        // Lighting off keeps the derived colour material.
        {video::EMF_LIGHTING, false, 0x2},
    };
    // Flag bits 1 to 4 land in key bits 24 to 27. The default lighting and colour material give
    // 0x3; normalize adds 0x4 and fog adds 0x8. The type is 0 here, so its nibble is 0 and the top
    // byte shows the flags alone.
    for (const Case& c : cases) {
        SMaterial m;
        m.setFlag(c.flag, c.value);
        m.refreshSortKey();
        EXPECT_EQ(typeAndFlagsPart(m), c.topByte) << "flag " << c.flag;
    }
}

TEST(Material, RequestBitIsKeyBitZeroAndSurvivesRefresh)
{
    SMaterial m;
    // The request lives in key bit 0 and is written at once, without waiting for a refresh. The
    // shininess change then forces the state part to be recomputed, which must leave bit 0 alone.
    m.setFlag(video::EMF_COLOR_MATERIAL, false);
    EXPECT_EQ(m.getSortKey() & 1, 0u);
    EXPECT_FALSE(m.getFlag(video::EMF_COLOR_MATERIAL));
    m.setShininess(5.0f);
    m.refreshSortKey();
    EXPECT_EQ(m.getSortKey() & 1, 0u);
    m.setFlag(video::EMF_COLOR_MATERIAL, true);
    EXPECT_EQ(m.getSortKey() & 1, 1u);
}

TEST(Material, KeyIsRefreshedOnlyByComparisons)
{
    SMaterial m;
    m.setMaterialType(video::EMT_SOLID_2LAYER);
    // The setter only marks the type part. The key still has its initial value until the
    // comparison below recomputes it.
    EXPECT_EQ(m.getSortKey(), 1u);
    const SMaterial other;
    EXPECT_FALSE(m == other);
    EXPECT_EQ(m.getSortKey() >> 28, 14u);
    EXPECT_EQ(m.getChangeBits() & video::EMC_KEY_PARTS, 0u);

    SMaterial n;
    (void)(n < other);
    // The results are thrown away because only the side effect counts: ordering and batch equality
    // must refresh the key just as operator== does.
    EXPECT_EQ(n.getSortKey(), 0xA71u);
    SMaterial k;
    (void)k.equalsForBatch(other);
    EXPECT_EQ(k.getSortKey(), 0xA71u);
}

TEST(Material, ChangeBitsAfterEachWrite)
{
    // A texture on the stack works because its own first reference is never dropped; the materials
    // only give back what they took. It must outlive every material that holds it.
    FakeTexture texture;
    struct Case
    {
        const char* name;
        std::function<void(SMaterial&)> write;
        u32 keyBits;
    };
    // In keyBits, 0x1 is type and low flags, 0x2 textures, 0x4 state. Writing an equal value marks
    // nothing. Gouraud marks 0x1 although its bit never reaches the key. Diffuse marks no key
    // part, because it is not in the state hash and the standing request keeps the derived flag
    // from flipping. The depth function keeps only its low bits, so 8 + 3 is stored as 3, the
    // value already there.
    const std::vector<Case> cases = {
        {"new type", [](SMaterial& m) { m.setMaterialType(video::EMT_TRANS_ADD); }, 0x1},
        {"same type", [](SMaterial& m) { m.setMaterialType(video::EMT_SOLID); }, 0x0},
        {"texture", [&](SMaterial& m) { m.setTexture(0, &texture); }, 0x2},
        {"texture on layer 3", [&](SMaterial& m) { m.setTexture(3, &texture); }, 0x2},
        {"texture on layer 4", [&](SMaterial& m) { m.setTexture(4, &texture); }, 0x0},
        {"same null texture", [](SMaterial& m) { m.setTexture(1, nullptr); }, 0x0},
        {"gouraud off", [](SMaterial& m) { m.setFlag(video::EMF_GOURAUD_SHADING, false); }, 0x1},
        {"lighting off", [](SMaterial& m) { m.setFlag(video::EMF_LIGHTING, false); }, 0x1},
        {"normalize on", [](SMaterial& m) { m.setFlag(video::EMF_NORMALIZE_NORMALS, true); }, 0x1},
        {"fog on", [](SMaterial& m) { m.setFlag(video::EMF_FOG_ENABLE, true); }, 0x1},
        {"wireframe on", [](SMaterial& m) { m.setFlag(video::EMF_WIREFRAME, true); }, 0x4},
        {"point cloud on", [](SMaterial& m) { m.setFlag(video::EMF_POINTCLOUD, true); }, 0x4},
        {"depth test off", [](SMaterial& m) { m.setFlag(video::EMF_ZBUFFER, false); }, 0x4},
        {"depth writes off", [](SMaterial& m) { m.setFlag(video::EMF_ZWRITE_ENABLE, false); }, 0x4},
        {"front culling on", [](SMaterial& m) { m.setFlag(video::EMF_FRONT_FACE_CULLING, true); }, 0x4},
        {"texture alpha on", [](SMaterial& m) { m.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, true); }, 0x4},
        {"depth test already on", [](SMaterial& m) { m.setFlag(video::EMF_ZBUFFER, true); }, 0x0},
        {"request already on", [](SMaterial& m) { m.setFlag(video::EMF_COLOR_MATERIAL, true); }, 0x0},
        // Diffuse still equals ambient, so the derived bit does not flip.
        {"request off", [](SMaterial& m) { m.setFlag(video::EMF_COLOR_MATERIAL, false); }, 0x0},
        {"depth function", [](SMaterial& m) { m.setZBufferFunc(video::ECFN_ALWAYS); }, 0x4},
        {"same depth function", [](SMaterial& m) { m.setZBufferFunc(video::ECFN_LESSEQUAL); }, 0x0},
        {"depth function high bits", [](SMaterial& m) { m.setZBufferFunc(8 + 3); }, 0x0},
        {"ambient", [](SMaterial& m) { m.setAmbientColor(RED); }, 0x4},
        {"diffuse", [](SMaterial& m) { m.setDiffuseColor(RED); }, 0x0},
        {"emissive", [](SMaterial& m) { m.setEmissiveColor(RED); }, 0x4},
        {"specular", [](SMaterial& m) { m.setSpecularColor(RED); }, 0x4},
        {"same specular", [](SMaterial& m) { m.setSpecularColor(SColor(0xFFFFFFFF)); }, 0x0},
        {"shininess", [](SMaterial& m) { m.setShininess(20.0f); }, 0x4},
        {"thickness", [](SMaterial& m) { m.setThickness(2.0f); }, 0x4},
        {"same thickness", [](SMaterial& m) { m.setThickness(1.0f); }, 0x0},
        {"param 1", [](SMaterial& m) { m.setParam1(0.5f); }, 0x4},
        {"param 2", [](SMaterial& m) { m.setParam2(0.5f); }, 0x4},
        {"constant alpha", [](SMaterial& m) { m.setConstantAlpha(0.5f); }, 0x4},
        {"param 4", [](SMaterial& m) { m.setParam4(0.5f); }, 0x4},
        {"texture matrix", [](SMaterial& m) { m.getTextureMatrix(0).setTranslation(core::vector3df(1, 0, 0)); }, 0x0},
    };
    for (const Case& c : cases) {
        // Each case starts from a new refreshed material, so marks cannot leak from one write to
        // the next.
        SMaterial m = refreshed();
        ASSERT_EQ(m.getChangeBits(), 0xF8u);
        c.write(m);
        EXPECT_EQ(m.getChangeBits() & video::EMC_KEY_PARTS, c.keyBits) << c.name;
        // The bits above the key parts are never cleared.
        EXPECT_EQ(m.getChangeBits() & 0xF8u, 0xF8u) << c.name;
    }
}

TEST(Material, WritesAreReadBack)
{
    FakeTexture texture;
    SMaterial m;
    m.setMaterialType(static_cast<E_MATERIAL_TYPE>(27));
    m.setTexture(2, &texture);
    m.setZBufferFunc(video::ECFN_GREATER);
    m.setAmbientColor(RED);
    m.setDiffuseColor(GREEN);
    m.setEmissiveColor(BLUE);
    m.setSpecularColor(SColor(0));
    m.setShininess(1.5f);
    m.setThickness(3.0f);
    m.setParam1(0.25f);
    m.setParam2(0.75f);
    m.setConstantAlpha(0.5f);
    m.setParam4(9.0f);
    m.setFlag(video::EMF_WIREFRAME, true);
    m.setFlag(video::EMF_BACK_FACE_CULLING, false);

    EXPECT_EQ(m.getMaterialType(), 27);
    EXPECT_EQ(m.getTexture(2), &texture);
    EXPECT_EQ(m.getZBufferFunc(), video::ECFN_GREATER);
    EXPECT_EQ(m.getAmbientColor(), RED);
    EXPECT_EQ(m.getDiffuseColor(), GREEN);
    EXPECT_EQ(m.getEmissiveColor(), BLUE);
    EXPECT_EQ(m.getSpecularColor().color, 0u);
    EXPECT_EQ(m.getShininess(), 1.5f);
    EXPECT_EQ(m.getThickness(), 3.0f);
    EXPECT_EQ(m.getParam1(), 0.25f);
    EXPECT_EQ(m.getParam2(), 0.75f);
    EXPECT_EQ(m.getConstantAlpha(), 0.5f);
    EXPECT_EQ(m.getParam4(), 9.0f);
    EXPECT_TRUE(m.getFlag(video::EMF_WIREFRAME));
    EXPECT_FALSE(m.getFlag(video::EMF_BACK_FACE_CULLING));
    // From 903, back-face culling (0x200) goes and wireframe (0x20) comes, giving 423. The
    // colour-material bit stays although ambient and diffuse now differ, because the request is
    // still on.
    EXPECT_EQ(m.getFlags(), 903u - 0x200u + 0x20u);
}

TEST(Material, DerivedColourMaterialFollowsLightingRequestAndColours)
{
    // Lighting off on a default material: lighting clears, the derived bit
    // stays (lighting is off) and the type-and-flags part is marked.
    SMaterial m = refreshed();
    m.setFlag(video::EMF_LIGHTING, false);
    EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
    EXPECT_TRUE(m.isColorMaterial());
    EXPECT_EQ(m.getChangeBits() & 0x7, 0x1u);

    // A lit material without the request and with ambient equal to the old
    // diffuse loses colour material when diffuse changes.
    SMaterial lit;
    // Dropping the request alone changes nothing visible: ambient and diffuse are both still
    // white, which is enough to keep the derived flag on.
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    lit.refreshSortKey();
    EXPECT_TRUE(lit.isColorMaterial());
    lit.setDiffuseColor(RED);
    EXPECT_FALSE(lit.isColorMaterial());
    EXPECT_EQ(lit.getChangeBits() & 0x9, 0x9u);

    // Ambient catching up with diffuse brings it back.
    lit.refreshSortKey();
    // The result 0x5 has two sources: 0x4 for the new ambient value in the state hash, and 0x1
    // because the derived flag flips back on.
    lit.setAmbientColor(RED);
    EXPECT_TRUE(lit.isColorMaterial());
    EXPECT_EQ(lit.getChangeBits() & 0x7, 0x5u);

    // Ambient moving away again: the state part and the flip are both marked.
    lit.refreshSortKey();
    lit.setAmbientColor(GREEN);
    EXPECT_FALSE(lit.isColorMaterial());
    EXPECT_EQ(lit.getChangeBits() & 0x7, 0x5u);

    // The request forces it on, and only the flip marks 0x1.
    lit.refreshSortKey();
    lit.setFlag(video::EMF_COLOR_MATERIAL, true);
    EXPECT_TRUE(lit.isColorMaterial());
    EXPECT_EQ(lit.getSortKey() & 1, 1u);
    EXPECT_EQ(lit.getChangeBits() & 0x7, 0x1u);

    // Lighting off while requested: no flip of the derived bit, but lighting
    // itself is a low flag.
    lit.refreshSortKey();
    lit.setFlag(video::EMF_LIGHTING, false);
    EXPECT_TRUE(lit.isColorMaterial());
    // Dropping the request with lighting off flips nothing and marks nothing.
    lit.refreshSortKey();
    // The request bit itself changes in the key here, yet no part is marked, since bit 0 is kept
    // outside the recomputed parts.
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    EXPECT_TRUE(lit.isColorMaterial());
    EXPECT_EQ(lit.getChangeBits() & 0x7, 0x0u);
    // Lighting back on with ambient != diffuse and no request: off.
    lit.setFlag(video::EMF_LIGHTING, true);
    EXPECT_FALSE(lit.isColorMaterial());
    EXPECT_EQ(lit.getChangeBits() & 0x7, 0x1u);
}

TEST(Material, DerivedBitTruthTable)
{
    struct Case
    {
        bool lighting;
        bool request;
        bool diffuseEqualsAmbient;
        bool derived;
    };
    // The rule is: lighting off, or requested, or diffuse equal to ambient. Only the third row
    // meets none of the three, so it is the only one that expects false.
    const std::vector<Case> cases = {
        {false, false, false, true}, {false, true, false, true}, {true, false, false, false},
        {true, true, false, true},   {true, false, true, true},  {false, false, true, true},
    };
    for (const Case& c : cases) {
        SMaterial m;
        // The three inputs are set through separate setters, and each must leave the derived flag
        // right for the values so far; the check only sees the final state.
        m.setFlag(video::EMF_COLOR_MATERIAL, c.request);
        m.setDiffuseColor(c.diffuseEqualsAmbient ? SColor(0xFFFFFFFF) : RED);
        m.setFlag(video::EMF_LIGHTING, c.lighting);
        EXPECT_EQ(m.isColorMaterial(), c.derived)
            << c.lighting << " " << c.request << " " << c.diffuseEqualsAmbient;
        // getFlags carries the derived flag in the colour-material bit, while getFlag with the
        // same constant returns the request. The two can differ, for instance when lighting is off
        // and nothing is requested.
        EXPECT_EQ((m.getFlags() & video::EMF_COLOR_MATERIAL) != 0, c.derived);
    }
}

TEST(Material, TexturesAreReferencedWhileHeld)
{
    // Both textures start with one reference, owned by the test. The inner block ends all the
    // materials, so the counts after it must be back to 1 before the test drops its own.
    FakeTexture* first = new FakeTexture();
    FakeTexture* second = new FakeTexture();
    {
        SMaterial m = refreshed();
        m.setTexture(0, first);
        EXPECT_EQ(first->getReferenceCount(), 2);
        m.refreshSortKey();
        // Setting the texture already held must neither take a second reference nor mark the
        // texture part as due.
        m.setTexture(0, first);
        EXPECT_EQ(first->getReferenceCount(), 2);
        EXPECT_EQ(m.getChangeBits() & 0x2, 0u);

        // Layer 4 does not exist, so the call is ignored and takes no reference.
        m.setTexture(4, second);
        EXPECT_EQ(second->getReferenceCount(), 1);

        m.setTexture(0, second);
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(second->getReferenceCount(), 2);

        SMaterial copy(m);
        EXPECT_EQ(second->getReferenceCount(), 3);
        SMaterial assigned;
        assigned.setTexture(1, first);
        // Assignment releases what the target held and takes the source's textures: first falls
        // from 2 to 1, second rises from 3 to 4.
        assigned = copy;
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(second->getReferenceCount(), 4);
        // Self-assignment must not release the texture it is about to keep.
        assigned = assigned;
        EXPECT_EQ(second->getReferenceCount(), 4);

        m.setTexture(0, nullptr);
        EXPECT_EQ(second->getReferenceCount(), 3);
    }
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->drop();
    second->drop();
}

TEST(Material, TextureHashOfEmptyLayersDiffersFromAnUncomputedPart)
{
    // A material that had a texture and lost it hashes four null pointers,
    // which is not the 0 a fresh material keeps: the two are not equal.
    FakeTexture texture;
    SMaterial m;
    m.setTexture(0, &texture);
    m.refreshSortKey();
    const u32 withTexture = texturePart(m);
    // Going back to null is a real change from &texture, so it marks the texture part and the
    // refresh hashes the four nulls.
    m.setTexture(0, nullptr);
    m.refreshSortKey();
    // Eight zero bytes per 64-bit pointer.
    EXPECT_EQ(texturePart(m), 0x81Au);
    EXPECT_NE(withTexture, texturePart(m));

    const SMaterial fresh;
    // Type and state parts match on both sides, so the 0x81A against 0 in the texture part alone
    // makes them unequal.
    EXPECT_FALSE(m == fresh);
    EXPECT_FALSE(m.equalsForBatch(fresh));
}

TEST(Material, TextureHashSeesEveryByteOfEveryLayer)
{
    // The key's texture part is the hash of the four pointers' bytes, low
    // byte first, whichever layers are empty.
    FakeTexture a;
    FakeTexture b;
    // Works the hash out independently: start at 1973, then multiply by 13 and add each pointer
    // byte, in 32-bit arithmetic that wraps. Bits 8 to 19 of the result are the 12 bits that the
    // key stores.
    auto expected = [](video::ITexture* const (&layers)[4]) {
        u32 h = 1973;
        for (video::ITexture* texture : layers) {
            const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(texture);
            for (u32 i = 0; i < sizeof(address); ++i)
                h = h * 13 + static_cast<u32>((address >> (8 * i)) & 0xFF);
        }
        return ((h >> 8) & 0xFFF);
    };
    video::ITexture* const cases[][4] = {
        {&a, nullptr, nullptr, nullptr}, {nullptr, &a, nullptr, nullptr}, {nullptr, nullptr, nullptr, &b},
        {&a, nullptr, &b, nullptr},      {&a, &b, &a, &b},                {nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& layers : cases) {
        SMaterial m;
        // Putting b on layer 0 first makes sure that a later write is a real change. Without it
        // the all-null case would write null over null, mark nothing and keep a texture part of 0
        // instead of the hash.
        m.setTexture(0, &b);
        for (u32 i = 0; i < 4; ++i)
            m.setTexture(i, layers[i]);
        m.refreshSortKey();
        EXPECT_EQ(texturePart(m), expected(layers))
            << layers[0] << " " << layers[1] << " " << layers[2] << " " << layers[3];
    }
}

TEST(Material, DiffersOnlyInTextureNeedsEverythingElseEqualAndComputed)
{
    FakeTexture a;
    FakeTexture b;
    SMaterial base;
    base.setMaterialType(video::EMT_TRANS_ADD);
    base.setParam1(0.5f);
    // The refresh matters: a copy of base starts with all its key parts computed, which
    // differsOnlyInTexture needs for type and state.
    base.refreshSortKey();

    SMaterial m = base;
    m.setTexture(0, &a);
    EXPECT_TRUE(m.differsOnlyInTexture(base, 0)) << "the texture part of the key may still be due";
    m.refreshSortKey();
    EXPECT_TRUE(m.differsOnlyInTexture(base, 0));
    EXPECT_FALSE(m.differsOnlyInTexture(base, 1)) << "layer 0 is not the layer named";

    // Each change after the key was computed makes the material another one.
    const std::vector<std::pair<const char*, std::function<void(SMaterial&)>>> changes = {
        {"type", [](SMaterial& c) { c.setMaterialType(video::EMT_SOLID); }},
        {"state", [](SMaterial& c) { c.setParam2(1.0f); }},
        {"state, key refreshed", [](SMaterial& c) { c.setParam2(1.0f), c.refreshSortKey(); }},
        {"diffuse", [](SMaterial& c) { c.setDiffuseColor(RED); }},
        {"colour-material request", [](SMaterial& c) { c.setFlag(video::EMF_COLOR_MATERIAL, false); }},
        {"another layer's texture", [&b](SMaterial& c) { c.setTexture(1, &b); }},
        {"layer matrix", [](SMaterial& c) { c.getTextureMatrix(0); }},
        {"other layer's matrix", [](SMaterial& c) { c.getTextureMatrix(2); }},
    };
    // Each change is applied to a copy of m, which still differs from base in layer 0's texture,
    // so the extra change alone must turn the answer to false. Merely touching a layer's matrix
    // counts, because the non-const getter creates one; here, unlike in operator==, a matrix on
    // one side only is a difference.
    for (const auto& change : changes) {
        SMaterial changed = m;
        change.second(changed);
        EXPECT_FALSE(changed.differsOnlyInTexture(base, 0)) << change.first;
        EXPECT_FALSE(base.differsOnlyInTexture(changed, 0)) << change.first;
    }

    // Holds the same values as base, but its type and state parts were never computed. The answer
    // is false although nothing really differs, so callers must refresh both keys first.
    SMaterial unrefreshed;
    unrefreshed.setMaterialType(video::EMT_TRANS_ADD);
    unrefreshed.setParam1(0.5f);
    EXPECT_FALSE(unrefreshed.differsOnlyInTexture(base, 0)) << "a key part still due is not trusted";
}

TEST(Material, TextureMatricesAreOwnedCopies)
{
    SMaterial m;
    // The x translation is element 12 of the matrix, which the checks below use to tell the copies
    // apart.
    m.setTextureMatrix(1, core::matrix4().setTranslation(core::vector3df(1, 2, 0)));
    ASSERT_NE(m.getTextureMatrixPointer(1), nullptr);
    EXPECT_EQ(m.getChangeBits() & 0x20, 0x20u);

    SMaterial copy(m);
    ASSERT_NE(copy.getTextureMatrixPointer(1), nullptr);
    EXPECT_NE(copy.getTextureMatrixPointer(1), m.getTextureMatrixPointer(1));
    EXPECT_EQ(copy.getTextureMatrix(1)[12], 1.0f);

    // Writing the copy leaves the source alone.
    copy.getTextureMatrix(1)[12] = 5.0f;
    EXPECT_EQ(m.getTextureMatrix(1)[12], 1.0f);

    // Assignment reuses the destination's matrix, and frees it when the
    // source has none.
    const core::matrix4* kept = copy.getTextureMatrixPointer(1);
    copy = m;
    EXPECT_EQ(copy.getTextureMatrixPointer(1), kept);
    EXPECT_EQ(copy.getTextureMatrix(1)[12], 1.0f);
    copy = SMaterial();
    EXPECT_EQ(copy.getTextureMatrixPointer(1), nullptr);

    // Layers above 3 hand out a scratch matrix and keep nothing.
    SMaterial n;
    // The write goes to the scratch matrix, so no layer gains one. The const getter must still
    // return an identity for layer 7 afterwards, whatever was written here.
    n.getTextureMatrix(7)[12] = 3.0f;
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
        EXPECT_EQ(n.getTextureMatrixPointer(i), nullptr);
    const SMaterial& constN = n;
    EXPECT_TRUE(constN.getTextureMatrix(7).isIdentity());
    EXPECT_EQ(constN.getTextureMatrixPointer(7), nullptr);
}

TEST(Material, CopyKeepsKeyAndChangeBits)
{
    SMaterial m;
    m.setMaterialType(video::EMT_TRANS_ALPHACH);
    // Copied before any refresh, so the copy has the stale key together with the mark that says
    // so. Copying the key without its marks would let an outdated key pass as current.
    SMaterial copy(m);
    EXPECT_EQ(copy.getSortKey(), m.getSortKey());
    EXPECT_EQ(copy.getChangeBits(), m.getChangeBits());
    m.refreshSortKey();
    SMaterial assigned;
    assigned = m;
    EXPECT_EQ(assigned.getSortKey(), m.getSortKey());
    EXPECT_EQ(assigned.getChangeBits(), m.getChangeBits());
    EXPECT_EQ(assigned.getMaterialType(), video::EMT_TRANS_ALPHACH);
}

// Equality differs by context: the batch ignores diffuse under colour
// material and all layer matrices; 3D mode and == see both.
TEST(Material, EqualityForBatchVersus3DModeVersusOperator)
{
    FakeTexture texture;
    struct Case
    {
        const char* name;
        std::function<void(SMaterial&)> setup;
        std::function<void(SMaterial&)> change;
        bool batch;
        bool full;
    };
    auto nothing = [](SMaterial&) {};
    // Order matters little, but all three steps are needed: with the request off and lighting on,
    // ambient must differ from diffuse for the derived flag to go off, and only then does the
    // batch look at diffuse.
    auto litWithoutColourMaterial = [](SMaterial& m) {
        m.setFlag(video::EMF_COLOR_MATERIAL, false);
        m.setAmbientColor(BLUE);
        m.setDiffuseColor(GREEN);
    };
    const std::vector<Case> cases = {
        {"copy", nothing, nothing, true, true},
        {"diffuse, lighting off", [](SMaterial& m) { m.setFlag(video::EMF_LIGHTING, false); },
         [](SMaterial& m) { m.setDiffuseColor(RED); }, true, false},
        {"diffuse, requested colour material", nothing, [](SMaterial& m) { m.setDiffuseColor(RED); }, true, false},
        {"diffuse, no colour material", litWithoutColourMaterial, [](SMaterial& m) { m.setDiffuseColor(RED); },
         false, false},
        // A matrix on one side only counts as equal.
        {"texture matrix", nothing,
         [](SMaterial& m) { m.setTextureMatrix(0, core::matrix4().setTranslation(core::vector3df(1, 0, 0))); },
         true, true},
        {"texture", nothing, [&](SMaterial& m) { m.setTexture(1, &texture); }, false, false},
        {"type", nothing, [](SMaterial& m) { m.setMaterialType(video::EMT_TRANS_ADD); }, false, false},
        {"ambient", nothing, [](SMaterial& m) { m.setAmbientColor(RED); }, false, false},
        {"thickness", nothing, [](SMaterial& m) { m.setThickness(4.0f); }, false, false},
        {"constant alpha", nothing, [](SMaterial& m) { m.setConstantAlpha(0.5f); }, false, false},
        {"fourth parameter", nothing, [](SMaterial& m) { m.setParam4(0.5f); }, false, false},
        {"wireframe", nothing, [](SMaterial& m) { m.setFlag(video::EMF_WIREFRAME, true); }, false, false},
        {"depth function", nothing, [](SMaterial& m) { m.setZBufferFunc(video::ECFN_ALWAYS); }, false, false},
    };
    for (const Case& c : cases) {
        SMaterial a;
        c.setup(a);
        // b starts as an exact copy of a, so the single change decides the result. Batch equality
        // is asked in both directions because it must not depend on which material carries the
        // change.
        SMaterial b(a);
        c.change(b);
        EXPECT_EQ(a.equalsForBatch(b), c.batch) << c.name;
        EXPECT_EQ(b.equalsForBatch(a), c.batch) << c.name;
        EXPECT_EQ(a.equalsFor3DMode(b), c.full) << c.name;
        EXPECT_EQ(a == b, c.full) << c.name;
        EXPECT_EQ(a != b, !c.full) << c.name;
    }
}

TEST(Material, LayerMatricesCountInFullEqualityOnly)
{
    const core::matrix4 moved = core::matrix4().setTranslation(core::vector3df(1, 0, 0));
    const core::matrix4 movedMore = core::matrix4().setTranslation(core::vector3df(2, 0, 0));
    SMaterial a;
    a.setTextureMatrix(2, moved);
    SMaterial b;
    b.setTextureMatrix(2, movedMore);
    // Both layers have a matrix here, so full equality compares their contents, 1 against 2 in x,
    // while the batch still ignores them.
    EXPECT_TRUE(a.equalsForBatch(b));
    EXPECT_FALSE(a.equalsFor3DMode(b));
    EXPECT_FALSE(a == b);

    b.setTextureMatrix(2, moved);
    EXPECT_TRUE(a == b);

    // Two matrices flagged identity are equal whatever their elements say.
    core::matrix4 flagged = moved;
    // The flag is set by hand on a matrix that still holds a translation, so the comparison can
    // only pass by trusting the flag instead of the elements.
    flagged.setDefinitelyIdentityMatrix(true);
    core::matrix4 flaggedToo = movedMore;
    flaggedToo.setDefinitelyIdentityMatrix(true);
    a.setTextureMatrix(2, flagged);
    b.setTextureMatrix(2, flaggedToo);
    EXPECT_TRUE(a == b);
}

TEST(Material, OrderIgnoresDiffuseUnderColourMaterial)
{
    SMaterial a;
    // Lighting off turns the derived colour material on, which takes diffuse out of the order.
    // Neither material is below the other, yet they are not equal: equivalence in the order is
    // weaker than operator==.
    a.setFlag(video::EMF_LIGHTING, false);
    SMaterial b(a);
    b.setDiffuseColor(RED);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a == b);
}

TEST(Material, OrderComparesDiffuseBytesInMemoryOrder)
{
    SMaterial a;
    a.setFlag(video::EMF_COLOR_MATERIAL, false);
    a.setAmbientColor(BLUE);
    SMaterial b(a);
    // Green 1 is the larger word but its first byte (red) is smaller.
    a.setDiffuseColor(SColor(0x00000100));
    b.setDiffuseColor(SColor(0x00000002));
    // Diffuse only takes part in the order when colour material is off, so the test stops here if
    // the setup failed to reach that state.
    ASSERT_FALSE(a.isColorMaterial());
    // In memory the two colours are 0, 1, 0, 0 and 2, 0, 0, 0. The first bytes decide, 0 against
    // 2, although the words 0x100 and 0x2 compare the other way.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
}

TEST(Material, OrderByKeyThenTypeAndLowFlags)
{
    // Key first: type 2's nibble (12) is below type 1's (14).
    SMaterial one;
    one.setMaterialType(video::EMT_SOLID_2LAYER);
    SMaterial two;
    two.setMaterialType(video::EMT_SOLID_2LAYER_DECAL);
    // Neither key has been refreshed at this point; the comparison computes both before it looks
    // at them.
    EXPECT_TRUE(two < one);
    EXPECT_FALSE(one < two);

    // Types 0 and 8 share the nibble; the type-and-low-flags word decides.
    SMaterial zero;
    zero.setMaterialType(static_cast<E_MATERIAL_TYPE>(1));
    // The detour through type 1 marks the type part. A material that was type 0 from the start
    // would leave its top byte at 0, while eight's becomes 0x03, and the keys would not match.
    zero.setMaterialType(video::EMT_SOLID);
    SMaterial eight;
    eight.setMaterialType(video::EMT_LIGHTMAP_LIGHT_M2);
    zero.refreshSortKey();
    eight.refreshSortKey();
    ASSERT_EQ(zero.getSortKey(), eight.getSortKey());
    EXPECT_TRUE(zero < eight);
    EXPECT_FALSE(eight < zero);

    // Gouraud (flag bit 0) is outside the key but inside that word.
    SMaterial flat;
    flat.setFlag(video::EMF_GOURAUD_SHADING, false);
    SMaterial smooth;
    smooth.setFlag(video::EMF_GOURAUD_SHADING, true);
    // Switching Gouraud off and on again marks the type-and-flags part while ending at the default
    // value. Otherwise smooth would keep an uncomputed top byte of 0 and the key would differ from
    // flat's.
    smooth.setFlag(video::EMF_GOURAUD_SHADING, false);
    smooth.setFlag(video::EMF_GOURAUD_SHADING, true);
    flat.refreshSortKey();
    smooth.refreshSortKey();
    ASSERT_EQ(flat.getSortKey(), smooth.getSortKey());
    EXPECT_TRUE(flat < smooth);
    EXPECT_FALSE(smooth < flat);
}

TEST(Material, OrderTestsEveryLayerForALowerTexture)
{
    // Look for two texture pairs whose keys collide while their pointers
    // cross: lower on layer 0 for one, lower on layer 1 for the other. Only
    // the pointer step can then order them, and it finds each below the other.
    std::vector<FakeTexture> pool(128);
    // Refreshes before returning, and the returned material keeps the computed key, so keys can be
    // collected directly. The pool sits in one array, so a lower index means a lower address.
    auto material = [&](std::size_t first, std::size_t second) {
        SMaterial m;
        m.setTexture(0, &pool[first]);
        m.setTexture(1, &pool[second]);
        m.refreshSortKey();
        return m;
    };
    // With 128 textures there are 128 * 127 = 16256 pairs but only 4096 possible texture hashes,
    // so many pairs must share a key.
    std::map<u32, std::vector<std::pair<std::size_t, std::size_t>>> byKey;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        for (std::size_t j = 0; j < pool.size(); ++j) {
            if (i == j)
                continue;
            const u32 key = material(i, j).getSortKey();
            for (const auto& seen : byKey[key]) {
                // The outer loop only moves i upward, so stored pairs never have a larger first
                // index. What is left to find is one whose second index is higher, which makes the
                // pointers cross.
                if (seen.first < i && seen.second > j) {
                    const SMaterial a = material(seen.first, seen.second);
                    const SMaterial b = material(i, j);
                    ASSERT_EQ(a.getSortKey(), b.getSortKey());
                    // a is lower on layer 0 and b on layer 1. Each comparison finds a layer where
                    // its left side is lower, so both hold.
                    EXPECT_TRUE(a < b);
                    EXPECT_TRUE(b < a);
                    return;
                }
            }
            byKey[key].emplace_back(i, j);
        }
    }
    FAIL() << "no crossing texture pairs with equal keys";
}

TEST(Material, ComparisonsWorkOnConstMaterials)
{
    const SMaterial a;
    SMaterial changed;
    changed.setShininess(3.0f);
    const SMaterial& b = changed;
    EXPECT_TRUE(a != b);
    // The comparison above refreshed b through a const reference, so no key part is due and
    // statePart reads computed values on both sides.
    EXPECT_EQ(b.getChangeBits() & 0x7, 0u);
    EXPECT_NE(statePart(a), statePart(b));
}

TEST(Material, BuiltInTypeNames)
{
    EXPECT_EQ(video::BUILT_IN_MATERIAL_TYPE_COUNT, 27u);
    // Each pair is a type value and its expected name, so a type inserted or moved without the
    // table following it shows up here.
    const std::vector<std::pair<s32, const char*>> names = {
        {video::EMT_SOLID, "solid"},
        {video::EMT_SOLID_2LAYER_DECAL, "solid_2layer_decal"},
        {video::EMT_LIGHTMAP_LIGHT_M4, "lightmap_light_m4"},
        {video::EMT_SPHERE_MAP, "sphere_map"},
        {video::EMT_TRANS_ADD, "trans_add"},
        {video::EMT_TRANS_ALPHACH, "trans_alphach"},
        {video::EMT_TRANS_VERTEX_ALPHA, "trans_vertex_alpha"},
        {video::EMT_NORMALMAP_TRANS_VERTEXALPHA, "normalmap_trans_vertexalpha"},
        {video::EMT_ONETEXTURE_BLEND, "onetexture_blend"},
        {video::EMT_TRANS_TEXTURE_VERTEX_ALPHA, "trans_texture_vertex_alpha"},
        {video::EMT_2D_ALPHA, "2d_alpha"},
    };
    for (const auto& n : names)
        EXPECT_STREQ(video::sBuiltInMaterialTypeNames[n.first], n.second);
    for (u32 i = 0; i < video::BUILT_IN_MATERIAL_TYPE_COUNT; ++i)
        EXPECT_NE(video::sBuiltInMaterialTypeNames[i], nullptr) << i;
    // The table has one entry past the last name, a null that ends it. Type 27 can still be stored
    // in a material, as other tests do, but it has no built-in name.
    EXPECT_EQ(video::sBuiltInMaterialTypeNames[27], nullptr);
}

} // namespace

/*
 * Tests vertex array records, sphere-map texture coordinate generators and the driver binding
 * interface. A record is filled either by assign, which points it into a vertex block of known
 * layout, or by getStrides followed by assignPointers, which lay out a block from an attribute
 * mask. Accessors are then opened on the record and return 0 when the stored type fits, -1
 * otherwise. The sphere-map tests mostly go through two small wrappers that map a single vertex,
 * so the expected pairs can be worked out by hand.
 */
#include "video/IDriverBinding.h"
#include "video/S3DVertexComponentArrays.h"
#include "video/SphereMapTexCoords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace vuz;
using video::S3DVertexComponentArrays;
using Arrays = S3DVertexComponentArrays;

const u32 F32 = video::ECT_FLOAT;
const u32 UBYTE = video::ECT_UNSIGNED_BYTE;

// -1 stands for an absent array.
struct Expected
{
    u32 type;
    // Bytes from the start of the first vertex. Zero is a real offset and demands a pointer equal
    // to the base; only values below zero demand null.
    s32 offset;
    u32 stride;
};

void expectArray(const Arrays::SArray& a, const Expected& e, const void* base, const char* what)
{
    EXPECT_EQ(a.Type, e.type) << what;
    EXPECT_EQ(a.Stride, e.stride) << what;
    if (e.offset < 0) {
        EXPECT_EQ(a.Pointer, nullptr) << what;
    } else {
        EXPECT_EQ(a.Pointer, static_cast<const u8*>(base) + e.offset) << what;
    }
}

struct LayoutCase
{
    const char* name;
    video::E_VERTEX_TYPE type;
    Expected position, normal, tex0, tex1, color0, color1;
};

TEST(ComponentArrays, DescribesTheFixedLayouts)
{
    // Offsets add up from the attribute sizes: position 12 bytes, normal 12, colour 4, one
    // coordinate pair 8. So the colour sits at 24, set 0 at 28, and the standard vertex ends at
    // 36; a second pair takes it to 44. An absent array has a null pointer but still carries the
    // stride of the layout.
    const std::vector<LayoutCase> cases = {
        {"standard", video::EVT_STANDARD, {F32, 0, 36}, {F32, 12, 36}, {F32, 28, 36},
         // The second set repeats the first.
         {F32, 28, 36}, {UBYTE, 24, 36}, {UBYTE, -1, 36}},
        {"two coordinates", video::EVT_2TCOORDS, {F32, 0, 44}, {F32, 12, 44}, {F32, 28, 44}, {F32, 36, 44},
         {UBYTE, 24, 44}, {UBYTE, -1, 44}},
        {"tangents", video::EVT_TANGENTS, {F32, 0, 60}, {F32, 12, 60}, {F32, 28, 60}, {F32, -1, 60},
         {UBYTE, 24, 60}, {UBYTE, -1, 60}},
    };
    alignas(8) u8 vertices[3 * 60] = {};
    for (const LayoutCase& c : cases) {
        Arrays a;
        // Values no default would give, set before assign so that an overwrite shows in the checks
        // at the end of the loop.
        a.PositionScale.set(2, 3, 4);
        a.TexCoord[1].Offset.set(5, 6, 7);
        a.assign(vertices, c.type);
        expectArray(a.Position, c.position, vertices, c.name);
        expectArray(a.Normal, c.normal, vertices, c.name);
        expectArray(a.TexCoord[0], c.tex0, vertices, c.name);
        expectArray(a.TexCoord[1], c.tex1, vertices, c.name);
        expectArray(a.Color0, c.color0, vertices, c.name);
        expectArray(a.Color1, c.color1, vertices, c.name);
        // Scale and offset words are left as they were.
        EXPECT_EQ(a.PositionScale, core::vector3df(2, 3, 4)) << c.name;
        EXPECT_EQ(a.TexCoord[1].Offset, core::vector3df(5, 6, 7)) << c.name;
    }
}

TEST(ComponentArrays, AssignCopiesDescriptionsAndIgnoresUnknownTypes)
{
    Arrays source;
    u8 data[16] = {};
    source.Position = {video::ECT_SHORT, data, 6};
    source.PositionScale.set(0.5f, 0.5f, 0.5f);

    Arrays copy;
    // For this vertex type the pointer is taken as another record, not as vertex data. The copy
    // ends up pointing at data itself, so both records describe the same block.
    copy.assign(&source, video::EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(copy.Position.Pointer, data);
    EXPECT_EQ(copy.Position.Type, static_cast<u32>(video::ECT_SHORT));
    EXPECT_EQ(copy.PositionScale, core::vector3df(0.5f, 0.5f, 0.5f));

    // The value 4 names no layout that assign handles, so the record keeps what the copy above
    // gave it: stride 6 and the pointer to data.
    copy.assign(data, static_cast<video::E_VERTEX_TYPE>(4));
    EXPECT_EQ(copy.Position.Stride, 6u);
    EXPECT_EQ(copy.Position.Pointer, data);
}

// A null block must give null pointers and not bare offsets: 12 added to null would look like a
// usable normal pointer. The stride is still that of the layout, 44, so a caller has to test the
// pointer, not the stride, to learn whether an array is there.
TEST(ComponentArrays, NullVerticesDescribeNothing)
{
    Arrays a;
    a.assign(nullptr, video::EVT_2TCOORDS);
    EXPECT_EQ(a.Position.Pointer, nullptr);
    EXPECT_EQ(a.Normal.Pointer, nullptr);
    EXPECT_EQ(a.TexCoord[0].Pointer, nullptr);
    EXPECT_EQ(a.TexCoord[1].Pointer, nullptr);
    EXPECT_EQ(a.Color0.Pointer, nullptr);
    EXPECT_EQ(a.Position.Stride, 44u);
    Arrays::SAccessorEx<core::vector3d, f32> positions;
    EXPECT_EQ(a.getPositionAccessor(positions), -1);
}

TEST(ComponentArrays, AccessorsReadTheStandardVertices)
{
    const video::S3DVertex vertices[2] = {
        video::S3DVertex(1, 2, 3, 0, 1, 0, video::SColor(0xAABBCCDD), 0.25f, 0.5f),
        video::S3DVertex(4, 5, 6, 0, 0, 1, video::SColor(0x11223344), 0.75f, 1.0f),
    };
    Arrays a;
    a = vertices;

    Arrays::SAccessorEx<core::vector3d, f32> positions;
    ASSERT_EQ(a.getPositionAccessor(positions), 0);
    EXPECT_EQ(positions.Scale, core::vector3df(1, 1, 1));
    EXPECT_EQ(positions.Offset, core::vector3df(0, 0, 0));
    EXPECT_EQ(positions[1], core::vector3df(4, 5, 6));

    Arrays::SAccessorEx<core::vector3d, f32> normals;
    ASSERT_EQ(a.getNormalAccessor(normals), 0);
    EXPECT_EQ(normals[0], core::vector3df(0, 1, 0));

    Arrays::SAccessorEx<core::vector2d, f32> second;
    ASSERT_EQ(a.getTexCoordAccessor(1, second), 0);
    // Set 1 repeats set 0 in this layout, so the second vertex's only pair, (0.75, 1.0), comes
    // back.
    EXPECT_EQ(second[1], core::vector2df(0.75f, 1.0f));

    Arrays::SAccessor<video::SColor> colours;
    ASSERT_EQ(a.getColor0Accessor(colours), 0);
    EXPECT_EQ(colours.Type, UBYTE);
    EXPECT_EQ(colours[0].color, 0xAABBCCDDu);
    EXPECT_EQ(colours[1].color, 0x11223344u);

    // Colour 1 is absent in every fixed layout.
    EXPECT_EQ(a.getColor1Accessor(colours), -1);
}

TEST(ComponentArrays, QuantisedPositionsUseTheRecordScaleAndOffset)
{
    // Two vertices of three shorts each, stride 6.
    const s16 stored[6] = {100, -200, 300, 0, 1, -1};
    Arrays a;
    a.Position = {video::ECT_SHORT, reinterpret_cast<u8*>(const_cast<s16*>(stored)), 6};
    a.PositionScale.set(0.5f, 0.25f, 2.0f);
    a.PositionOffset.set(1.0f, 2.0f, 3.0f);

    Arrays::SAccessorEx<core::vector3d, f32> floats;
    // A marker: after the refusal the accessor's stride must still be 99, not the record's 6.
    floats.Stride = 99;
    EXPECT_EQ(a.getPositionAccessor(floats), -1);
    EXPECT_EQ(floats.Stride, 99u);

    Arrays::SAccessorEx<core::vector3d, s16> shorts;
    ASSERT_EQ(a.getPositionAccessor(shorts), 0);
    EXPECT_EQ(shorts.Scale, core::vector3df(0.5f, 0.25f, 2.0f));
    EXPECT_EQ(shorts.Offset, core::vector3df(1.0f, 2.0f, 3.0f));
    // Each component is offset + scale * stored: 1 + 0.5 * 100 = 51, 2 + 0.25 * -200 = -48, 3 + 2
    // * 300 = 603. Vertex 1 gives 1 + 0, 2 + 0.25 and 3 - 2.
    EXPECT_EQ(shorts[0], core::vector3df(51.0f, -48.0f, 603.0f));
    EXPECT_EQ(shorts[1], core::vector3df(1.0f, 2.25f, 1.0f));
}

TEST(ComponentArrays, AccessorsAcceptOnlyTheirStoredType)
{
    u8 data[64] = {};
    struct Case
    {
        u32 type;
        bool normalF32, normalS16, normalS8, texF32, texS16, color0, color1;
    };
    // Each row stores one type in four arrays and lists which accessors may open them, in the
    // order of the fields above. Byte normals open only as s8 and short ones only as s16, with no
    // conversion between types. Colour 0 takes both byte types, colour 1 only ECT_BYTE. Unsigned
    // shorts and the reserved type open nothing.
    const std::vector<Case> cases = {
        {video::ECT_BYTE, false, false, true, false, false, true, true},
        {video::ECT_UNSIGNED_BYTE, false, false, false, false, false, true, false},
        {video::ECT_SHORT, false, true, false, false, true, false, false},
        {video::ECT_UNSIGNED_SHORT, false, false, false, false, false, false, false},
        {video::ECT_RESERVED_4, false, false, false, false, false, false, false},
        {video::ECT_FLOAT, true, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        Arrays a;
        a.Normal = {c.type, data, 4};
        a.TexCoord[1] = {};
        a.TexCoord[1].Type = c.type;
        a.TexCoord[1].Pointer = data;
        a.TexCoord[1].Stride = 4;
        // A scale that is not the default, so the check on tf.Scale can tell whether the accessor
        // copied it.
        a.TexCoord[1].Scale.set(9, 9, 9);
        a.Color0 = {c.type, data, 4};
        a.Color1 = {c.type, data, 4};

        Arrays::SAccessorEx<core::vector3d, f32> nf;
        Arrays::SAccessorEx<core::vector3d, s16> ns;
        Arrays::SAccessorEx<core::vector3d, s8> nb;
        Arrays::SAccessorEx<core::vector2d, f32> tf;
        Arrays::SAccessorEx<core::vector2d, s16> ts;
        Arrays::SAccessor<video::SColor> colour;
        EXPECT_EQ(a.getNormalAccessor(nf) == 0, c.normalF32) << c.type;
        EXPECT_EQ(a.getNormalAccessor(ns) == 0, c.normalS16) << c.type;
        EXPECT_EQ(a.getNormalAccessor(nb) == 0, c.normalS8) << c.type;
        EXPECT_EQ(a.getTexCoordAccessor(1, tf) == 0, c.texF32) << c.type;
        EXPECT_EQ(a.getTexCoordAccessor(1, ts) == 0, c.texS16) << c.type;
        EXPECT_EQ(a.getColor0Accessor(colour) == 0, c.color0) << c.type;
        EXPECT_EQ(a.getColor1Accessor(colour) == 0, c.color1) << c.type;
        // Texture accessors do not take the set's scale.
        if (c.texF32) {
            // tf is filled only if its accessor opened, so its scale is looked at only then. Code
            // that needs the set's scale has to take it from the record, unlike positions, whose
            // accessor carries PositionScale.
            EXPECT_EQ(tf.Scale, core::vector3df(1, 1, 1));
        }
        // No set 2 exists.
        EXPECT_EQ(a.getTexCoordAccessor(2, tf), -1);
    }
}

TEST(ComponentArrays, ByteNormalsReadAsStoredIntegers)
{
    const s8 stored[3] = {-127, 0, 64};
    Arrays a;
    a.Normal = {video::ECT_BYTE, reinterpret_cast<u8*>(const_cast<s8*>(stored)), 4};
    Arrays::SAccessorEx<core::vector3d, s8> normals;
    ASSERT_EQ(a.getNormalAccessor(normals), 0);
    // -127 must come back as -127 and not as -1.0; dividing by 127 is left to the reader.
    EXPECT_EQ(normals[0], core::vector3df(-127, 0, 64));
}

std::uintptr_t offsetOf(const u8* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

TEST(ComponentArrays, StridesOfProcessLayouts)
{
    struct Case
    {
        // Mask bits as the table shows them: 0x1 position, 0x2 normal, 0x4 colour, 0x10 set 0,
        // 0x20 set 1. Present attributes are packed in that order with no gaps. For 0x37 that is
        // 12 + 12 + 4 + 8 + 8 = 44 bytes, with offsets 12, 24, 28 and 36.
        u32 mask;
        u32 size;
        s32 normal, color, tex0, tex1;
    };
    // -1: offset not written (pointer keeps the sentinel).
    const std::vector<Case> cases = {
        {0x15, 24, -1, 12, 16, -1}, {0x37, 44, 12, 24, 28, 36}, {0x11, 20, -1, -1, 12, -1},
        {0x13, 32, 12, -1, 24, -1}, {0x05, 16, -1, 12, -1, -1}, {0x31, 28, -1, -1, 12, 20},
        {0x20, 8, -1, -1, -1, 0},   {0x00, 0, -1, -1, -1, -1},
    };
    u8 sentinel = 0;
    for (const Case& c : cases) {
        Arrays a;
        // The address of a local serves as the marker because null could not: set 1 alone is
        // written at offset 0, which reads as null and would look like a field left alone.
        a.Normal.Pointer = a.Color0.Pointer = a.TexCoord[0].Pointer = a.TexCoord[1].Pointer = &sentinel;
        EXPECT_EQ(video::detail::getStrides(c.mask, a), c.size) << c.mask;
        auto check = [&](const u8* pointer, s32 offset, const char* what) {
            if (offset < 0) {
                EXPECT_EQ(pointer, &sentinel) << c.mask << " " << what;
            } else {
                EXPECT_EQ(offsetOf(pointer), static_cast<std::uintptr_t>(offset)) << c.mask << " " << what;
            }
        };
        check(a.Normal.Pointer, c.normal, "normal");
        check(a.Color0.Pointer, c.color, "colour");
        check(a.TexCoord[0].Pointer, c.tex0, "set 0");
        check(a.TexCoord[1].Pointer, c.tex1, "set 1");
        // Strides wait for assignPointers.
        EXPECT_EQ(a.Position.Stride, 0u) << c.mask;
    }
}

// These two masks behave differently from those in the test above: getStrides writes the strides
// straight away and leaves the normal's pointer null, and assignPointers then places the normal at
// 12 bytes. A record read between the two calls therefore looks different depending on the mask.
TEST(ComponentArrays, PositionOnlyAndPositionNormalWriteStrides)
{
    Arrays a;
    EXPECT_EQ(video::detail::getStrides(0x1, a), 12u);
    EXPECT_EQ(a.Position.Stride, 12u);
    EXPECT_EQ(a.Normal.Stride, 0u);

    Arrays b;
    EXPECT_EQ(video::detail::getStrides(0x3, b), 24u);
    EXPECT_EQ(b.Position.Stride, 24u);
    EXPECT_EQ(b.Normal.Stride, 24u);
    EXPECT_EQ(b.Normal.Pointer, nullptr);

    u8 block[48];
    video::detail::assignPointers(block, 24, 0x3, b);
    EXPECT_EQ(b.Position.Pointer, block);
    EXPECT_EQ(b.Normal.Pointer, block + 12);
    video::detail::assignPointers(block, 12, 0x1, a);
    EXPECT_EQ(a.Position.Pointer, block);
}

TEST(ComponentArrays, AssignPointersRebasesTheLaidOutAttributes)
{
    u8 block[2 * 44];
    u8 untouched = 0;
    Arrays a;
    a.Color1.Pointer = &untouched;
    const u32 stride = video::detail::getStrides(0x37, a);
    // Runs after getStrides, which returns the stride to pass here and leaves the offsets that
    // become addresses in block.
    video::detail::assignPointers(block, stride, 0x37, a);
    EXPECT_EQ(a.Position.Pointer, block);
    EXPECT_EQ(a.Normal.Pointer, block + 12);
    EXPECT_EQ(a.Color0.Pointer, block + 24);
    EXPECT_EQ(a.TexCoord[0].Pointer, block + 28);
    EXPECT_EQ(a.TexCoord[1].Pointer, block + 36);
    // Texture sets are a type derived from SArray, and the braced list needs one pointer type,
    // hence the casts.
    for (const Arrays::SArray* array : {&a.Position, &a.Normal, &a.Color0, static_cast<Arrays::SArray*>(&a.TexCoord[0]),
                                        static_cast<Arrays::SArray*>(&a.TexCoord[1])})
        EXPECT_EQ(array->Stride, 44u);
    EXPECT_EQ(a.Color1.Pointer, &untouched);
    EXPECT_EQ(a.Color1.Stride, 0u);

    // Without a position bit nothing points at the position.
    Arrays b;
    const u32 texOnly = video::detail::getStrides(0x10, b);
    video::detail::assignPointers(block, texOnly, 0x10, b);
    EXPECT_EQ(b.TexCoord[0].Pointer, block);
    EXPECT_EQ(b.TexCoord[0].Stride, 8u);
    EXPECT_EQ(b.Position.Pointer, nullptr);
}

// Sphere maps -------------------------------------------------------------

struct OrientedUV
{
    video::E_ORTHO_ORIENTATION orientation;
    f32 u, v;
};

core::vector2df simple(const core::vector3df& normal, video::E_ORTHO_ORIENTATION orientation, bool normalize = false,
                       const core::matrix4& modelView = core::matrix4())
{
    core::vector2df out(-1, -1);
    video::computeSimpleSphereMapTexCoords(modelView, 0, 1, &normal, sizeof(normal), &out, sizeof(out), normalize,
                                           orientation);
    return out;
}

// At EOO_0 the map is u = 0.5 + x / 2 and v = 0.5 + y / 2; the orientation then turns or flips the
// pair. The normal (0, 0, 1) has x = y = 0 and stays at the centre under all four.
TEST(SphereMap, SimpleMapOfAxisNormals)
{
    const std::vector<OrientedUV> facing = {
        {video::EOO_0, 0.5f, 0.5f}, {video::EOO_MINUS_90, 0.5f, 0.5f}, {video::EOO_180, 0.5f, 0.5f},
        {video::EOO_90, 0.5f, 0.5f}};
    for (const OrientedUV& c : facing) {
        const core::vector2df uv = simple(core::vector3df(0, 0, 1), c.orientation);
        EXPECT_FLOAT_EQ(uv.X, c.u) << c.orientation;
        EXPECT_FLOAT_EQ(uv.Y, c.v) << c.orientation;
    }
    const std::vector<OrientedUV> sideways = {
        {video::EOO_0, 1.0f, 0.5f}, {video::EOO_MINUS_90, 0.5f, 0.0f}, {video::EOO_180, 1.0f, 0.5f},
        {video::EOO_90, 0.5f, 1.0f}, {static_cast<video::E_ORTHO_ORIENTATION>(7), 1.0f, 0.5f}};
    // With x = 1 the quarter turns move x into v: 0.5 + 0.5 = 1 for EOO_90, 0.5 - 0.5 = 0 for
    // EOO_MINUS_90. The value 7 gives the same pair as EOO_0.
    for (const OrientedUV& c : sideways) {
        const core::vector2df uv = simple(core::vector3df(1, 0, 0), c.orientation);
        EXPECT_FLOAT_EQ(uv.X, c.u) << c.orientation;
        EXPECT_FLOAT_EQ(uv.Y, c.v) << c.orientation;
    }
    // y flips sign in orientations 2 and 1 swap-and-negate.
    const std::vector<OrientedUV> up = {
        {video::EOO_0, 0.5f, 1.0f}, {video::EOO_MINUS_90, 1.0f, 0.5f}, {video::EOO_180, 0.5f, 0.0f},
        {video::EOO_90, 1.0f, 0.5f}};
    for (const OrientedUV& c : up) {
        const core::vector2df uv = simple(core::vector3df(0, 1, 0), c.orientation);
        EXPECT_FLOAT_EQ(uv.X, c.u) << c.orientation;
        EXPECT_FLOAT_EQ(uv.Y, c.v) << c.orientation;
    }
}

TEST(SphereMap, SimpleMapUsesTheRotationOnlyAndNormalisesOnRequest)
{
    core::matrix4 modelView;
    // Were the translation applied, u for the first normal would be 0.5 + (2 + 10) / 2 = 6.5
    // instead of 1.5.
    modelView.setTranslation(core::vector3df(10, 20, 30));
    modelView.setScale(core::vector3df(2, 2, 2));
    // x' = 2: unnormalised it runs past the map, normalised by |n'| = 2.
    EXPECT_FLOAT_EQ(simple(core::vector3df(1, 0, 0), video::EOO_0, false, modelView).X, 1.5f);
    EXPECT_FLOAT_EQ(simple(core::vector3df(1, 0, 0), video::EOO_0, true, modelView).X, 1.0f);
    // The length counts z too: (0.6, 0, 0.8) keeps x = 0.6.
    EXPECT_FLOAT_EQ(simple(core::vector3df(0.6f, 0, 0.8f), video::EOO_0, true, modelView).X, 0.8f);
    // A zero normal is left alone.
    EXPECT_FLOAT_EQ(simple(core::vector3df(0, 0, 0), video::EOO_0, true, modelView).X, 0.5f);

    core::matrix4 turn;
    turn.setRotationDegrees(core::vector3df(0, 0, 90));
    const core::vector2df uv = simple(core::vector3df(1, 0, 0), video::EOO_0, false, turn);
    EXPECT_NEAR(uv.X, 0.5f, 1e-6f);
    EXPECT_NEAR(uv.Y, 1.0f, 1e-6f);
}

TEST(SphereMap, StepsByStridesAndWritesOnlyTheRange)
{
    // Normals and outputs inside standard vertices, as the driver lays them.
    video::S3DVertex vertices[3];
    vertices[0].Normal.set(1, 0, 0);
    vertices[1].Normal.set(0, 1, 0);
    vertices[2].Normal.set(-1, 0, 0);
    for (video::S3DVertex& v : vertices)
        v.TCoords.set(-1, -1);
    // Start and end only set how many vertices are done, here 3 - 1 = 2. The pointers must already
    // stand at the first of them: vertices[1] is passed and vertices[1] is written, so the start
    // index is not added again.
    video::computeSimpleSphereMapTexCoords(core::matrix4(), 1, 3, &vertices[1].Normal, sizeof(video::S3DVertex),
                                           &vertices[1].TCoords, sizeof(video::S3DVertex), false, video::EOO_0);
    EXPECT_EQ(vertices[0].TCoords, core::vector2df(-1, -1));
    EXPECT_EQ(vertices[1].TCoords, core::vector2df(0.5f, 1.0f));
    EXPECT_EQ(vertices[2].TCoords, core::vector2df(0.0f, 0.5f));

    // start == end and end < start write nothing.
    core::vector2df out(-1, -1);
    const core::vector3df normal(1, 0, 0);
    video::computeSimpleSphereMapTexCoords(core::matrix4(), 4, 4, &normal, 12, &out, 8, false, video::EOO_0);
    video::computeSimpleSphereMapTexCoords(core::matrix4(), 5, 4, &normal, 12, &out, 8, false, video::EOO_0);
    video::computeSphereMapTexCoords(core::matrix4(), nullptr, 2, 2, &normal, 12, &normal, 12, &out, 8, video::EOO_0);
    EXPECT_EQ(out, core::vector2df(-1, -1));
}

core::vector2df full(const core::matrix4& modelView, const core::matrix4* normalMatrix, const core::vector3df& position,
                     const core::vector3df& normal, video::E_ORTHO_ORIENTATION orientation = video::EOO_0)
{
    core::vector2df out(-1, -1);
    // With a null normalMatrix the normals go through modelView and are not normalised; with a
    // matrix they go through that one and are.
    video::computeSphereMapTexCoords(modelView, normalMatrix, 0, 1, &position, sizeof(position), &normal,
                                     sizeof(normal), &out, sizeof(out), orientation);
    return out;
}

TEST(SphereMap, FullMapReflectsTheEyeVector)
{
    const core::matrix4 identity;
    // Looking straight at a facing normal reflects back to the centre.
    const core::vector2df centre = full(identity, nullptr, core::vector3df(0, 0, -1), core::vector3df(0, 0, 1));
    EXPECT_FLOAT_EQ(centre.X, 0.5f);
    EXPECT_FLOAT_EQ(centre.Y, 0.5f);

    // e = (0, 0, -1), n = (0.6, 0, 0.8): r = (0.96, 0, 0.28), m = 0.3125.
    const core::vector3df tilted(0.6f, 0, 0.8f);
    // With r = e - 2 (n . e) n and m = 1 / (2 sqrt(r.x^2 + r.y^2 + (r.z + 1)^2)), u is 0.5 + r.x *
    // m. Here the root is 1.6, m = 1 / 3.2 and u = 0.5 + 0.96 * 0.3125 = 0.8. Orientations turn
    // the pair as in the simple map.
    const std::vector<OrientedUV> cases = {
        {video::EOO_0, 0.8f, 0.5f}, {video::EOO_MINUS_90, 0.5f, 0.2f}, {video::EOO_180, 0.8f, 0.5f},
        {video::EOO_90, 0.5f, 0.8f}};
    for (const OrientedUV& c : cases) {
        const core::vector2df uv = full(identity, nullptr, core::vector3df(0, 0, -1), tilted, c.orientation);
        EXPECT_NEAR(uv.X, c.u, 1e-6f) << c.orientation;
        EXPECT_NEAR(uv.Y, c.v, 1e-6f) << c.orientation;
    }
}

TEST(SphereMap, FullMapTransformsPositionsAndNormals)
{
    const core::vector3df position(0.3f, 0.2f, -1.0f);
    const core::vector3df normal(0.6f, 0, 0.8f);
    const core::matrix4 identity;
    const core::vector2df plain = full(identity, nullptr, position, normal);
    // e is the normalised position, about (0.2822, 0.1881, -0.9407). It gives n . e = -0.5832, r =
    // (0.9821, 0.1881, -0.0075) and m = 0.3549, which lead to these two numbers.
    EXPECT_NEAR(plain.X, 0.848543f, 1e-5f);
    EXPECT_NEAR(plain.Y, 0.566771f, 1e-5f);

    // Positions take the translation.
    core::matrix4 moved;
    // (0, 0, 4) moved by this is (0.3, 0.2, -1), the position used for plain, so both pairs must
    // agree.
    moved.setTranslation(core::vector3df(0.3f, 0.2f, -5.0f));
    const core::vector2df translated = full(moved, nullptr, core::vector3df(0, 0, 4), normal);
    EXPECT_NEAR(translated.X, plain.X, 1e-5f);
    EXPECT_NEAR(translated.Y, plain.Y, 1e-5f);

    // A normal matrix's normals are normalised...
    core::matrix4 scaled;
    // Scaling by 3 gives the normal (1.8, 0, 2.4); dividing by its length 3 restores (0.6, 0,
    // 0.8).
    scaled.setScale(core::vector3df(3, 3, 3));
    const core::vector2df viaNormalMatrix = full(identity, &scaled, position, normal);
    EXPECT_NEAR(viaNormalMatrix.X, plain.X, 1e-5f);
    EXPECT_NEAR(viaNormalMatrix.Y, plain.Y, 1e-5f);

    // ...modelView's are not.
    const core::vector2df viaModelView = full(scaled, nullptr, position, normal);
    // The scaled position normalises to the same e, but the normal keeps length 3 and the term 2
    // (n . e) n grows ninefold: r is about (6.58, 0.19, 7.46) and m = 0.0466. A caller who wants
    // unit normals under a scaled modelView has to pass a normal matrix.
    EXPECT_NEAR(viaModelView.X, 0.807005f, 1e-5f);
    EXPECT_NEAR(viaModelView.Y, 0.508777f, 1e-5f);
}

TEST(SphereMap, ReflectionIntoTheScreenStaysFinite)
{
    // r = e = (0, 0, -1) when the normal is perpendicular to the eye ray.
    const core::vector2df uv = full(core::matrix4(), nullptr, core::vector3df(0, 0, -1), core::vector3df(1, 0, 0));
    // The sum under the root, r.x^2 + r.y^2 + (r.z + 1)^2, is 0 here. Dividing by it would give
    // infinity, and 0 times infinity is NaN; the result must be the centre instead.
    EXPECT_EQ(uv, core::vector2df(0.5f, 0.5f));
}

// Driver bindings -------------------------------------------------------------

class CountingBinding : public video::IBatchBinding
{
public:
    explicit CountingBinding(int* destroyed) : Destroyed(destroyed) {}
    ~CountingBinding() override { ++*Destroyed; }
    video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_COMMON_GL; }

private:
    int* Destroyed;
};

TEST(DriverBinding, IsDeletedThroughTheInterface)
{
    int destroyed = 0;
    // Held by the interface pointer, so the delete below reaches the counting destructor only if
    // the base destructor is virtual. onDelete frees nothing; the owner still has to delete the
    // binding.
    video::IDriverBinding* binding = new CountingBinding(&destroyed);
    EXPECT_EQ(binding->getDriverType(), video::EDT_COMMON_GL);
    binding->onDelete();
    EXPECT_EQ(destroyed, 0);
    delete binding;
    EXPECT_EQ(destroyed, 1);
}

} // namespace

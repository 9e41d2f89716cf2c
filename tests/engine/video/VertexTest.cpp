/*
 * Pins the byte layout of the three vertex structs to the stride table and to fixed offsets, then
 * checks their defaults and comparison. Fields get distinct values and are read back as raw
 * memory, so a reordered or padded struct fails even if its constructor still fills every member
 * correctly. One helper checks the first 36 bytes for all three structs, because the larger two
 * must begin like the standard one.
 */
#include "video/S3DVertex.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace vuz;
using video::SColor;

// The offset counts bytes, and memcpy avoids reading through a float pointer that might break
// aliasing or alignment rules.
f32 floatAt(const void* record, std::size_t offset)
{
    f32 value;
    std::memcpy(&value, static_cast<const u8*>(record) + offset, sizeof(value));
    return value;
}

const u8* bytesAt(const void* record, std::size_t offset) { return static_cast<const u8*>(record) + offset; }

// The bytes GL reads at the standard offsets: position 0, normal 12, colour
// 24 (red first), texture coordinates 28.
void expectStandardPart(const video::S3DVertex& v)
{
    EXPECT_EQ(floatAt(&v, 0), 1.0f);
    EXPECT_EQ(floatAt(&v, 4), 2.0f);
    EXPECT_EQ(floatAt(&v, 8), 3.0f);
    EXPECT_EQ(floatAt(&v, 12), 4.0f);
    EXPECT_EQ(floatAt(&v, 16), 5.0f);
    EXPECT_EQ(floatAt(&v, 20), 6.0f);
    const u8* colour = bytesAt(&v, 24);
    EXPECT_EQ(colour[0], 0x11);
    EXPECT_EQ(colour[1], 0x22);
    EXPECT_EQ(colour[2], 0x33);
    EXPECT_EQ(colour[3], 0x44);
    EXPECT_EQ(floatAt(&v, 28), 7.0f);
    EXPECT_EQ(floatAt(&v, 32), 8.0f);
}

// Alpha comes first here but last in memory: the expected bytes are 11 22 33 44.
const SColor COLOUR(0x44, 0x11, 0x22, 0x33);

TEST(Vertex, StridesMatchTheLayouts)
{
    EXPECT_EQ(sizeof(video::S3DVertex), video::VertexStrides[video::EVT_STANDARD]);
    EXPECT_EQ(sizeof(video::S3DVertex2TCoords), video::VertexStrides[video::EVT_2TCOORDS]);
    EXPECT_EQ(sizeof(video::S3DVertexTangents), video::VertexStrides[video::EVT_TANGENTS]);
    EXPECT_EQ(video::VertexStrides[video::EVT_COMPONENT_ARRAYS], 0u);
    // Literal sizes catch a struct and its table entry changing together: 12 + 12 + 4 + 8 = 36,
    // plus 8 is 44, or plus 24 is 60.
    EXPECT_EQ(video::VertexStrides[0], 36u);
    EXPECT_EQ(video::VertexStrides[1], 44u);
    EXPECT_EQ(video::VertexStrides[2], 60u);
}

TEST(Vertex, StandardFieldsSitWhereTheDriverReadsThem)
{
    const video::S3DVertex v(1, 2, 3, 4, 5, 6, COLOUR, 7, 8);
    expectStandardPart(v);
}

TEST(Vertex, TwoCoordinateVertexAppendsTheSecondSet)
{
    const video::S3DVertex2TCoords v(1, 2, 3, 4, 5, 6, COLOUR, 7, 8, 9, 10);
    expectStandardPart(v);
    EXPECT_EQ(floatAt(&v, 36), 9.0f);
    EXPECT_EQ(floatAt(&v, 40), 10.0f);
}

TEST(Vertex, TangentVertexAppendsTangentThenBinormal)
{
    const video::S3DVertexTangents v(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), COLOUR,
                                     core::vector2df(7, 8), core::vector3df(11, 12, 13),
                                     core::vector3df(14, 15, 16));
    expectStandardPart(v);
    // Offsets 36 to 56 must hold 11 to 16; i = 3 reads offset 48 and expects 14, the binormal's
    // first component.
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(floatAt(&v, 36 + 4 * i), 11.0f + i) << i;
}

TEST(Vertex, DefaultsAreZero)
{
    const video::S3DVertex2TCoords v;
    EXPECT_EQ(v.Pos, core::vector3df(0, 0, 0));
    EXPECT_EQ(v.Normal, core::vector3df(0, 0, 0));
    EXPECT_EQ(v.TCoords, core::vector2df(0, 0));
    EXPECT_EQ(v.TCoords2, core::vector2df(0, 0));
    const video::S3DVertexTangents t;
    EXPECT_EQ(t.Tangent, core::vector3df(0, 0, 0));
    EXPECT_EQ(t.Binormal, core::vector3df(0, 0, 0));
}

TEST(Vertex, EqualityComparesEveryField)
{
    const video::S3DVertex2TCoords a(1, 2, 3, 4, 5, 6, COLOUR, 7, 8, 9, 10);
    video::S3DVertex2TCoords b = a;
    EXPECT_TRUE(a == b);
    b.TCoords2.X = 11;
    EXPECT_TRUE(a != b);
    // Restores equality first, so that only the colour can cause the next mismatch.
    b = a;
    b.Color = SColor(0);
    EXPECT_TRUE(a != b);
}

} // namespace

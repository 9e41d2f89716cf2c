/*
 * Builds spheres, cylinders, cones, arrows, terrain and hill planes as triangle lists with 16-bit
 * indices. Counts are first brought into range or refused; helpers then fill a buffer with
 * vertices and triangles, and the buffer goes into a new mesh. The order matters: flat normals
 * need the finished triangles, and the mesh's box is taken after its buffers have theirs. No state
 * is kept between calls, and each buffer is dropped here once the mesh has it, so the caller is
 * left with just the mesh.
 */
#include "scene/meshes/CGeometryCreator.h"

#include "core/os.h"
#include "core/vuzMath.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/MeshWalk.h"
#include "scene/meshes/SMesh.h"
#include "video/CImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vuz {
namespace scene {

namespace {

typedef CMeshBuffer<video::S3DVertex> ShapeBuffer;

// The shapes' constants in the precision they are built with.
const f32 SHAPE_TWO_PI = 6.2831855f;
const f32 SHAPE_PI = 3.1415927f;
const f64 SHAPE_RECIPROCAL_PI = 0.3183098861837907;

const video::SColor SHAPE_WHITE(0xFFFFFFFF);
// Sphere vertices: white, alpha 100.
const video::SColor SPHERE_COLOR(0x64FFFFFF);

// Sphere poly counts: at least 2 each, X·Y at most 32767.
const u32 SPHERE_MIN_POLYS = 2;
const u32 SPHERE_MAX_POLYS = 32767;

// A cylinder has four vertices per step and two centres, a cone two per step
// and two more: the most steps a 16-bit index reaches.
const u32 CYLINDER_MAX_TESSELATION = (ShapeBuffer::MAX_VERTICES - 2) / 4;
const u32 CONE_MAX_TESSELATION = (ShapeBuffer::MAX_VERTICES - 2) / 2;

// A terrain block needs two vertices per axis to make triangles, or one with
// debug borders, where blocks do not overlap.
const s32 TERRAIN_MIN_BLOCK = 2;
const s32 TERRAIN_MIN_BORDERED_BLOCK = 1;

// Takes over the caller's reference to the buffer, which the caller must not drop again. The
// buffer needs its own box by now, because the mesh's box is worked out from its buffers.
IMesh* shapeMesh(ShapeBuffer* buffer)
{
    SMesh* mesh = new SMesh();
    mesh->addMeshBuffer(buffer);
    buffer->drop();
    mesh->recalculateBoundingBox();
    return mesh;
}

// The casts keep only the low 16 bits, so the vertex count must be bounded before triangles are
// made. With positive sizes, callers order the corners so that the cross product of edge a-b and
// edge a-c points out of the solid, or upwards for terrain and hill planes; swapping two corners
// turns the face over.
void addShapeTriangle(ShapeBuffer* buffer, u32 a, u32 b, u32 c)
{
    buffer->Indices.push_back(static_cast<u16>(a));
    buffer->Indices.push_back(static_cast<u16>(b));
    buffer->Indices.push_back(static_cast<u16>(c));
}

// A vertex whose normal points from the origin through it.
void addRadialVertex(ShapeBuffer* buffer, const core::vector3df& position, video::SColor color, f32 u, f32 v)
{
    // The height counts too: in a cylinder of radius 1 and length 1 the top vertex at (1, 1, 0)
    // gets the normal (0.71, 0.71, 0), while the bottom one at (1, 0, 0) points straight out.
    core::vector3df normal = position;
    normal.normalize();
    buffer->Vertices.push_back(video::S3DVertex(position, normal, color, core::vector2df(u, v)));
}

// Sphere ---------------------------------------------------------------------

// Past 32767 the larger count shrinks to fit the smaller (the product and
// X + 1 in 64 bits). Where a count is so large that this leaves the other
// below the minimum, that one gets the minimum and the large one what fits.
void clampSphereCounts(u32& x, u32& y)
{
    x = std::max(x, SPHERE_MIN_POLYS);
    y = std::max(y, SPHERE_MIN_POLYS);
    // For 200 by 200 the product is 40000, so y becomes 32767 / 201 = 163. The 163 rings of 201
    // vertices and the two poles then make 32765 vertices.
    if (static_cast<u64>(x) * y > SPHERE_MAX_POLYS) {
        if (x > y)
            x = y > SPHERE_MAX_POLYS ? 0 : SPHERE_MAX_POLYS / y - 1;
        else
            y = static_cast<u32>(SPHERE_MAX_POLYS / (static_cast<u64>(x) + 1));
    }
    // Reached for 50000 by 40000: y alone is past the limit, x was set to 0, and the result is 2
    // by 16383.
    if (x < SPHERE_MIN_POLYS) {
        x = SPHERE_MIN_POLYS;
        y = std::min(y, SPHERE_MAX_POLYS / SPHERE_MIN_POLYS);
    }
    // Reached for 20000 by 20000: 32767 / 20001 leaves y at 1, so y becomes 2 and x is cut to
    // 16383.
    if (y < SPHERE_MIN_POLYS) {
        y = SPHERE_MIN_POLYS;
        x = std::min(x, SPHERE_MAX_POLYS / SPHERE_MIN_POLYS);
    }
}

// The bands between the rings, then a north and a south triangle per column.
void writeSphereIndices(u16* indices, u32 x, u32 y)
{
    // A ring stores one vertex more than it has columns, for the seam copy that writeSphereRings
    // adds.
    const u32 ring = x + 1;
    u32 i = 0;
    auto triangle = [&](u32 a, u32 b, u32 c) {
        indices[i++] = static_cast<u16>(a);
        indices[i++] = static_cast<u16>(b);
        indices[i++] = static_cast<u16>(c);
    };
    // Y rings leave Y - 1 bands of 2·X triangles each. With the 2·X triangles at the poles that
    // makes 2·X·Y, exactly the 6·X·Y indices createSphereMesh makes room for: 16 triangles and 48
    // indices for X = 4 and Y = 2.
    for (u32 m = 0; m + 1 < y; ++m) {
        const u32 c = m * ring;
        const u32 n = c + ring;
        for (u32 j = 0; j < x; ++j) {
            triangle(n + j, c + j, c + j + 1);
            triangle(n + j, c + j + 1, n + j + 1);
        }
    }
    // The poles are stored behind the rings, and createSphereMesh must write them in the same
    // places. With X = 4 and Y = 2 the rings take 0 to 9, north is 10, south is 11 and the last
    // ring starts at 5.
    const u32 north = y * ring;
    const u32 south = north + 1;
    const u32 lastRing = ring * (y - 1);
    for (u32 j = 0; j < x; ++j) {
        triangle(north, j + 1, j);
        // The last column closes on the ring's first vertex, not its seam.
        if (j + 1 < x)
            triangle(lastRing + j, lastRing + j + 1, south);
        else
            triangle(lastRing + x - 1, lastRing, south);
    }
}

// u from the angle around the axis, read off the first ring.
f32 sphereU(const core::vector3df& normal, f64 sinTheta)
{
    // With very many rings the first one is so near the pole that its normal's height rounds to 1;
    // the middle of the texture is taken there.
    if (normal.Y == 1.0f || normal.Y == -1.0f)
        return 0.5f;
    // Rounding can push the quotient slightly past 1, where acos gives no number. sinTheta is not
    // zero, because Y is at least 2 and the first ring so lies between the pole and the equator.
    const f64 cosine = core::clamp(normal.X / sinTheta, -1.0, 1.0);
    f32 u = static_cast<f32>(std::acos(cosine) * 0.5 * SHAPE_RECIPROCAL_PI);
    // acos covers half a turn, 0 to 0.5 in u, so the half with negative Z is mirrored: at three
    // quarters of a turn acos yields 0.25 and u becomes 0.75.
    if (normal.Z < 0.0f)
        u = 1.0f - u;
    return u;
}

// Ring m at the polar angle (m + 1)·π/Y; each ring ends in a seam copy of
// its first vertex with u = 1.
void writeSphereRings(video::S3DVertex* vertices, f32 radius, u32 x, u32 y)
{
    const u32 ring = x + 1;
    const f32 stepAround = SHAPE_TWO_PI / x;
    const f32 stepDown = SHAPE_PI / y;
    f64 theta = 0.0;
    for (u32 m = 0; m < y; ++m) {
        // Stepped before use, so ring 0 lies one step below the north pole, which has its own
        // vertex. With Y = 4 that ring is at 45 degrees and gets v = 0.25.
        theta += stepDown;
        const f64 sinTheta = std::sin(theta);
        const f32 height = static_cast<f32>(radius * std::cos(theta));
        f64 phi = 0.0;
        for (u32 w = 0; w < x; ++w) {
            video::S3DVertex& v = vertices[m * ring + w];
            v.Pos = core::vector3df(static_cast<f32>(radius * std::cos(phi) * sinTheta), height,
                                    static_cast<f32>(radius * std::sin(phi) * sinTheta));
            v.Normal = v.Pos;
            v.Normal.normalize();
            v.Color = SPHERE_COLOR;
            // Lower rings copy u from the ring above, so a column keeps one u all the way down and
            // sphereU runs for ring 0 only.
            v.TCoords.X = m == 0 ? sphereU(v.Normal, sinTheta) : vertices[(m - 1) * ring + w].TCoords.X;
            v.TCoords.Y = static_cast<f32>(theta * SHAPE_RECIPROCAL_PI);
            phi += stepAround;
        }
        // The copy lets the last column of a band run on to u = 1. With the first vertex in its
        // place, the texture would run backwards to 0 across that column.
        vertices[m * ring + x] = vertices[m * ring];
        vertices[m * ring + x].TCoords.X = 1.0f;
    }
}

// Cylinder and cone -----------------------------------------------------------

ShapeBuffer* cylinderBuffer(f32 radius, f32 length, u32 tesselation, video::SColor color, bool closeTop, f32 oblique)
{
    // At least one step, since the share of a step divides by this count.
    const u32 steps = core::clamp(tesselation, 1u, CYLINDER_MAX_TESSELATION);
    ShapeBuffer* buffer = new ShapeBuffer();
    buffer->Vertices.reallocate(4 * steps + (closeTop ? 2 : 1));
    // Each step has two side faces of two triangles, 12 indices, and two triangles in each closed
    // end, 6 indices: 18 per step with the bottom alone, 24 with the top.
    buffer->Indices.reallocate((closeTop ? 24 : 18) * steps);

    // Even vertices on the bottom ring, odd ones on the top.
    auto addSide = [&](f32 angle, f32 u) {
        const f32 bx = radius * std::cos(angle);
        const f32 bz = radius * std::sin(angle);
        addRadialVertex(buffer, core::vector3df(bx, 0.0f, bz), color, u, 0.0f);
        addRadialVertex(buffer, core::vector3df(bx + oblique, length, bz), color, u, 1.0f);
    };
    const f32 share = 1.0f / steps;
    f32 u = 0.0f;
    // Each step writes two vertex pairs, one at its angle and one half a step on, so 8 steps give
    // 16 side faces and 32 side vertices.
    for (u32 i = 0; i < steps; ++i) {
        const f32 angle = i * share * SHAPE_TWO_PI;
        addSide(angle, u);
        addSide(angle + share * SHAPE_TWO_PI * 0.5f, u + share * 0.5f);
        u += share;
    }

    const u32 rim = 4 * steps;
    const u32 last = rim - 2;
    // Stops before the last pair, as m + 2 and m + 3 would leave the side's vertices there. The
    // two triangles after the loop join that pair to vertices 0 and 1.
    for (u32 m = 0; m < last; m += 2) {
        addShapeTriangle(buffer, m + 2, m, m + 1);
        addShapeTriangle(buffer, m + 2, m + 1, m + 3);
    }
    addShapeTriangle(buffer, 0, last, last + 1);
    addShapeTriangle(buffer, 0, last + 1, 1);

    // The size before the push is the index of the new centre. The fan around it reuses the even
    // side vertices, so the rim keeps its sideways normals and only the centre points down.
    const u32 bottom = buffer->Vertices.size();
    buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, color, 1, 1));
    for (u32 m = 0; m < last; m += 2)
        addShapeTriangle(buffer, bottom, m, m + 2);
    addShapeTriangle(buffer, bottom, last, 0);

    // The lid fans over the odd vertices, the last of which is rim - 1. Its centre is shifted by
    // oblique like the top ring, so it stays in the middle of a leaning cylinder.
    if (closeTop) {
        const u32 top = buffer->Vertices.size();
        buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, color, 0, 0));
        for (u32 m = 0; m < last; m += 2)
            addShapeTriangle(buffer, m + 1, top, m + 3);
        addShapeTriangle(buffer, rim - 1, top, 1);
    }
    buffer->recalculateBoundingBox();
    return buffer;
}

ShapeBuffer* coneBuffer(f32 radius, f32 length, u32 tesselation, video::SColor colorTop, video::SColor colorBottom,
                   f32 oblique)
{
    // At least one step, because the angle of a step divides by this count.
    const u32 steps = core::clamp(tesselation, 1u, CONE_MAX_TESSELATION);
    ShapeBuffer* buffer = new ShapeBuffer();
    const f32 step = SHAPE_TWO_PI / steps;
    for (u32 i = 0; i < steps; ++i) {
        const f32 angle = i * step;
        const f32 between = angle + step * 0.5f;
        addRadialVertex(buffer, core::vector3df(radius * std::cos(angle), 0.0f, radius * std::sin(angle)), colorTop,
                        0, 0);
        addRadialVertex(buffer, core::vector3df(radius * std::cos(between), 0.0f, radius * std::sin(between)),
                        colorTop, 0, 0);
    }

    const u32 rim = 2 * steps;
    const u32 apex = buffer->Vertices.size();
    // The side and the base share the rim vertices, which carry colorTop. Only the base's centre
    // has colorBottom, so the underside blends from one colour to the other.
    buffer->Vertices.push_back(video::S3DVertex(oblique, length, 0, 0, 1, 0, colorTop, 0, 0));
    for (u32 k = 0; k + 1 < rim; ++k)
        addShapeTriangle(buffer, k, apex, k + 1);
    addShapeTriangle(buffer, rim - 1, apex, 0);

    const u32 base = buffer->Vertices.size();
    buffer->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, -1, 0, colorBottom, 0, 0));
    for (u32 k = 0; k + 1 < rim; ++k)
        addShapeTriangle(buffer, base, k, k + 1);
    addShapeTriangle(buffer, base, rim - 1, 0);

    buffer->recalculateBoundingBox();
    return buffer;
}

// Terrain ---------------------------------------------------------------------

// At least the minimum per axis, and no more vertices than a buffer indexes
// in the part of a block the image holds.
core::dimension2d<s32> terrainBlockSize(const core::dimension2d<s32>& requested,
                                        const core::dimension2d<s32>& imageSize, bool debugBorders)
{
    // createTerrainMesh moves on by the block size less the overlap, so 2 with overlap and 1
    // without both still advance by one pixel; anything smaller would keep its loops from ending.
    const s32 least = debugBorders ? TERRAIN_MIN_BORDERED_BLOCK : TERRAIN_MIN_BLOCK;
    core::dimension2d<s32> size(std::max(requested.Width, least), std::max(requested.Height, least));
    const s64 limit = ShapeBuffer::MAX_VERTICES;
    // Only the part inside the image counts, so a large request on a small image is left as it is.
    // The product is taken in 64 bits because two 32-bit sides can overflow.
    const s64 width = std::min(size.Width, imageSize.Width);
    const s64 height = std::min(size.Height, imageSize.Height);
    if (width * height > limit) {
        // The longer side gives way. With a limit of 65535, a block of 500 by 500 becomes 131
        // wide, which makes 65500 vertices.
        if (width >= height)
            size.Width = std::max(static_cast<s32>(limit / height), least);
        else
            size.Height = std::max(static_cast<s32>(limit / width), least);
    }
    return size;
}

// The rectangle of the height image that one buffer covers, in pixels; blocks at the right and
// lower edges are cut to what the image has left.
struct TerrainBlock
{
    s32 x, y;
    core::dimension2d<s32> size;
};

ShapeBuffer* terrainBlockBuffer(video::IImage* heightmap, const TerrainBlock& block,
                           const core::dimension2d<f32>& stretchSize, f32 maxHeight)
{
    const s32 width = block.size.Width;
    const s32 height = block.size.Height;
    ShapeBuffer* buffer = new ShapeBuffer();
    buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    buffer->Vertices.reallocate(static_cast<u32>(width * height));
    // Six indices for each square between four pixels. A block one pixel wide or high has no such
    // square and ends up with vertices but no triangles.
    buffer->Indices.reallocate(static_cast<u32>((height - 1) * (6 * width - 6)));

    // Maps the grey value 0 to 255 onto 0 to maxHeight: with maxHeight 51, a pixel of 30, 60 and
    // 90 averages 60 and stands 12 high.
    const f32 heightScale = maxHeight / 255.0f;
    const f32 startX = block.x * stretchSize.Width;
    f32 offsetZ = block.y * stretchSize.Height;
    // Texture coordinates begin half a step in and so hit the middle of each pixel's share: a
    // height of 4 gives 0.125, 0.375, 0.625 and 0.875.
    f32 v = 0.5f / height;
    for (s32 y = 0; y < height; ++y) {
        f32 offsetX = startX;
        f32 u = 0.5f / width;
        for (s32 x = 0; x < width; ++x) {
            const video::SColor pixel =
                heightmap->getPixel(static_cast<u32>(block.x + x), static_cast<u32>(block.y + y));
            const u32 average = (pixel.getRed() + pixel.getGreen() + pixel.getBlue()) / 3;
            buffer->Vertices.push_back(
                video::S3DVertex(offsetX, average * heightScale, offsetZ, 0, 0, 0, SHAPE_WHITE, u, v));
            offsetX += stretchSize.Width;
            u += 1.0f / width;
        }
        offsetZ += stretchSize.Height;
        v += 1.0f / height;
    }

    for (s32 y = 0; y + 1 < height; ++y) {
        for (s32 x = 0; x + 1 < width; ++x) {
            const u32 c = static_cast<u32>(y * width + x);
            const u32 w = static_cast<u32>(width);
            addShapeTriangle(buffer, c, c + w, c + 1);
            addShapeTriangle(buffer, c + 1, c + w, c + w + 1);
        }
    }
    // The vertices were written with zero normals, which can be filled in only now that the
    // triangles exist.
    meshwalk::setFlatNormals(buffer);
    return buffer;
}

// The block's share of the texture image becomes its material's first
// texture, named by the start second and the block's number.
void textureTerrainBlock(ShapeBuffer* buffer, video::IImage* texture, const core::dimension2d<f32>& ratio,
                         const TerrainBlock& block, video::IVideoDriver* driver, u32 startSeconds, u32 number)
{
    c8 name[64];
    std::snprintf(name, sizeof(name), "terrain%u_%u", startSeconds, number);
    // The ratio is texture pixels per height pixel. With a 512 wide texture over a 256 wide height
    // image it is 2, so a block at x = 63 and 64 wide takes 128 texture pixels from 126 on.
    const core::position2d<s32> from(static_cast<s32>(std::floor(block.x * ratio.Width)),
                                     static_cast<s32>(std::floor(block.y * ratio.Height)));
    const core::dimension2d<s32> size(static_cast<s32>(std::floor(ratio.Width * block.size.Width)),
                                      static_cast<s32>(std::floor(ratio.Height * block.size.Height)));
    // A texture image smaller than the height image can leave a block no pixel.
    video::ITexture* made = nullptr;
    if (driver && size.Width > 0 && size.Height > 0) {
        video::CImage* part = new video::CImage(texture, from, size);
        made = driver->addTexture(name, part);
        part->drop();
    }
    // Also reached without a driver or with an empty part. The block then keeps its geometry and
    // just has no texture.
    if (!made) {
        os::Printer::log("Could not create terrain texture.", name, ELL_ERROR);
        return;
    }
    buffer->Material.setTexture(0, made);
    c8 line[128];
    std::snprintf(line, sizeof(line), "Generated terrain texture (%dx%d): %s", made->getSize().Width,
                  made->getSize().Height, name);
    os::Printer::log(line, ELL_INFORMATION);
}

// Hill plane -------------------------------------------------------------------

// Fewer hills than this count as one.
const f32 HILL_PLANE_MIN_HILLS = 0.01f;

// Writes one column along Z after another, so vertex (x, y) has the index x · (tileCount.Height +
// 1) + y, on which createHillPlaneMesh builds its triangles. Both tile counts must be above zero,
// since the texture steps divide by them.
void addHillPlaneVertices(ShapeBuffer* buffer, const core::dimension2d<f32>& tileSize,
                          const core::dimension2d<u32>& tileCount, f32 hillHeight,
                          const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount)
{
    const f32 hillsX = countHills.Width < HILL_PLANE_MIN_HILLS ? 1.0f : countHills.Width;
    const f32 hillsZ = countHills.Height < HILL_PLANE_MIN_HILLS ? 1.0f : countHills.Height;
    const f32 halfX = tileCount.Width * tileSize.Width * 0.5f;
    const f32 halfZ = tileCount.Height * tileSize.Height * 0.5f;
    // A plane without extent has no room for hills.
    const bool flat = hillHeight == 0.0f || halfX == 0.0f || halfZ == 0.0f;
    const f32 uStep = textureRepeatCount.Width / tileCount.Width;
    const f32 vStep = textureRepeatCount.Height / tileCount.Height;

    f32 sx = 0.0f;
    f32 u = 0.0f;
    for (u32 x = 0; x <= tileCount.Width; ++x) {
        f32 sz = 0.0f;
        f32 vOffset = 0.0f;
        for (u32 y = 0; y <= tileCount.Height; ++y) {
            const f32 px = sx - halfX;
            const f32 pz = sz - halfZ;
            // From edge to edge the angle covers two pi per hill. With one hill per axis and pz =
            // 0, the plane reaches hillHeight at px = halfX / 2 and sinks to -hillHeight at px =
            // -halfX / 2.
            const f32 py = flat ? 0.0f
                                : std::sin(px * hillsX * SHAPE_PI / halfX) * std::cos(pz * hillsZ * SHAPE_PI / halfZ)
                                      * hillHeight;
            buffer->Vertices.push_back(video::S3DVertex(px, py, pz, 0, 0, 0, SHAPE_WHITE, u, 1.0f - vOffset));
            sz += tileSize.Height;
            vOffset += vStep;
        }
        sx += tileSize.Width;
        u += uStep;
    }
}

} // namespace

IMesh* CGeometryCreator::createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY)
{
    u32 x = polyCountX;
    u32 y = polyCountY;
    clampSphereCounts(x, y);

    ShapeBuffer* buffer = new ShapeBuffer();
    // The helpers write through raw pointers and add no elements, so both arrays must have their
    // final size first: 12 vertices and 48 indices for 4 by 2.
    buffer->Vertices.set_used(y * (x + 1) + 2);
    buffer->Indices.set_used(6 * x * y);
    writeSphereIndices(buffer->Indices.pointer(), x, y);
    writeSphereRings(buffer->Vertices.pointer(), radius, x, y);

    const u32 north = y * (x + 1);
    buffer->Vertices[north] = video::S3DVertex(0, radius, 0, 0, 1, 0, SPHERE_COLOR, 0.5f, 0.0f);
    buffer->Vertices[north + 1] = video::S3DVertex(0, -radius, 0, 0, -1, 0, SPHERE_COLOR, 0.5f, 1.0f);

    // The box is set from the radius and not from the vertices, which may miss the extremes: with
    // three columns no vertex lies at -radius on X.
    core::aabbox3df box(buffer->Vertices[north + 1].Pos);
    box.addInternalPoint(buffer->Vertices[north].Pos);
    box.addInternalPoint(core::vector3df(radius, 0, 0));
    box.addInternalPoint(core::vector3df(-radius, 0, 0));
    box.addInternalPoint(core::vector3df(0, 0, radius));
    box.addInternalPoint(core::vector3df(0, 0, -radius));
    buffer->setBoundingBox(box);
    return shapeMesh(buffer);
}

IMesh* CGeometryCreator::createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
                                            bool closeTop, f32 oblique)
{
    return shapeMesh(cylinderBuffer(radius, length, tesselation, color, closeTop, oblique));
}

IMesh* CGeometryCreator::createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
                                        const video::SColor& colorBottom, f32 oblique)
{
    return shapeMesh(coneBuffer(radius, length, tesselation, colorTop, colorBottom, oblique));
}

IMesh* CGeometryCreator::createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                         f32 cylinderHeight, f32 width0, f32 width1, video::SColor vtxColor0,
                                         video::SColor vtxColor1)
{
    // The cone is built on the origin and then lifted onto the shaft: with height 5 and
    // cylinderHeight 3 it is 2 tall and its tip ends at 5. Its normals were made before the move
    // and stay as they are.
    ShapeBuffer* head = coneBuffer(width1, height - cylinderHeight, tesselationCone, vtxColor1, vtxColor0, 0.0f);
    for (u32 i = 0; i < head->Vertices.size(); ++i)
        head->Vertices[i].Pos.Y += cylinderHeight;
    // The head's box moves with it, so the arrow's box holds the whole arrow.
    head->recalculateBoundingBox();

    SMesh* arrow = new SMesh();
    // Built without a lid, as the cone's base lies at the height where the shaft ends.
    ShapeBuffer* shaft = cylinderBuffer(width0, cylinderHeight, tesselationCylinder, vtxColor0, false, 0.0f);
    arrow->addMeshBuffer(shaft);
    shaft->drop();
    arrow->addMeshBuffer(head);
    head->drop();
    arrow->recalculateBoundingBox();
    return arrow;
}

IMesh* CGeometryCreator::createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
                                           const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                           video::IVideoDriver* driver,
                                           const core::dimension2d<s32>& defaultVertexBlockSize, bool debugBorders)
{
    if (!texture || !heightmap)
        return nullptr;

    // Read once, so the textures of all blocks carry the same second and differ by their number.
    const u32 startSeconds = os::Timer::getRealTime() / 1000;
    const core::dimension2d<s32> hMapSize = heightmap->getDimension();
    const core::dimension2d<s32> tMapSize = texture->getDimension();
    // An empty height image makes no blocks and needs no ratio.
    const core::dimension2d<f32> ratio(
        hMapSize.Width > 0 ? static_cast<f32>(tMapSize.Width) / hMapSize.Width : 0.0f,
        hMapSize.Height > 0 ? static_cast<f32>(tMapSize.Height) / hMapSize.Height : 0.0f);
    const core::dimension2d<s32> blockSize = terrainBlockSize(defaultVertexBlockSize, hMapSize, debugBorders);
    // Neighbouring blocks share their edge vertices unless borders show.
    const s32 overlap = debugBorders ? 0 : 1;

    SMesh* mesh = new SMesh();
    // With an image 10 wide and blocks of 4, px takes 0, 3, 6 and 9 for widths 4, 4, 4 and 1. With
    // borders it takes 0, 4 and 8 for widths 4, 4 and 2. An empty image skips the loops and yields
    // a mesh without buffers.
    for (s32 py = 0; py < hMapSize.Height; py += blockSize.Height - overlap) {
        for (s32 px = 0; px < hMapSize.Width; px += blockSize.Width - overlap) {
            const TerrainBlock block{px, py,
                                     core::dimension2d<s32>(std::min(blockSize.Width, hMapSize.Width - px),
                                                            std::min(blockSize.Height, hMapSize.Height - py))};
            ShapeBuffer* buffer = terrainBlockBuffer(heightmap, block, stretchSize, maxHeight);
            // The count is read before this buffer is added, so blocks are numbered from 0.
            textureTerrainBlock(buffer, texture, ratio, block, driver, startSeconds, mesh->getMeshBufferCount());
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

IMesh* CGeometryCreator::createHillPlaneMesh(const core::dimension2d<f32>& tileSize,
                                             const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                             f32 hillHeight, const core::dimension2d<f32>& countHills,
                                             const core::dimension2d<f32>& textureRepeatCount)
{
    // Widened before adding 1, as the largest 32-bit count would wrap to 0 and slip past the limit
    // below.
    const u64 columns = static_cast<u64>(tileCount.Width) + 1;
    const u64 rows = static_cast<u64>(tileCount.Height) + 1;
    if (tileCount.Width == 0 || tileCount.Height == 0 || columns * rows > ShapeBuffer::MAX_VERTICES)
        return nullptr;

    ShapeBuffer* buffer = new ShapeBuffer();
    addHillPlaneVertices(buffer, tileSize, tileCount, hillHeight, countHills, textureRepeatCount);
    const u32 ring = tileCount.Height + 1;
    for (u32 x = 0; x < tileCount.Width; ++x) {
        for (u32 y = 0; y < tileCount.Height; ++y) {
            // With 2 by 2 tiles a column has 3 vertices, so tile (1, 0) has v = 3 and next = 6 and
            // gives the triangles 3, 4, 6 and 4, 7, 6.
            const u32 v = x * ring + y;
            const u32 next = v + ring;
            addShapeTriangle(buffer, v, v + 1, next);
            addShapeTriangle(buffer, v + 1, next + 1, next);
        }
    }
    meshwalk::setFlatNormals(buffer);
    if (material)
        buffer->Material = *material;
    buffer->recalculateBoundingBox();
    return shapeMesh(buffer);
}

} // namespace scene
} // namespace vuz

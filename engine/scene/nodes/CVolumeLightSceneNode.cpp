/*
 * Builds a light shaft from a ground rectangle and two crossing sets of upright slices that widen
 * towards the top. constructLight works out the corners from the dimensions, distance,
 * subdivisions and colours, and addToBuffer merges equal ones into an indexed buffer. The setters,
 * deserializeAttributes and clone change those values and then call constructLight, since the
 * buffer does not follow them by itself. render only draws what the last rebuild left.
 */
#include "scene/nodes/CVolumeLightSceneNode.h"

#include "core/vuzMath.h"
#include "io/IAttributes.h"
#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {

const f32 VERTEX_TOLERANCE = 0.000001f;

bool near(const core::vector3df& a, const core::vector3df& b)
{
    return core::equals(a.X, b.X, VERTEX_TOLERANCE) && core::equals(a.Y, b.Y, VERTEX_TOLERANCE) &&
           core::equals(a.Z, b.Z, VERTEX_TOLERANCE);
}

// Positions and normals may differ by rounding, but colour and texture coordinates must match
// exactly. Corners at one place with different coordinates stay separate, because each vertex
// holds only one pair.
bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b)
{
    return near(a.Pos, b.Pos) && near(a.Normal, b.Normal) && a.Color == b.Color && a.TCoords.X == b.TCoords.X &&
           a.TCoords.Y == b.TCoords.Y;
}

// Only the upper limit is applied here. The constructor and setters let 0 through, which
// constructLight handles as a case of its own.
u32 boundedSubdivisions(u32 count)
{
    if (count > CVolumeLightSceneNode::MAX_SUBDIVISIONS) {
        os::Printer::log("Volume light subdivisions limited", ELL_WARNING);
        return CVolumeLightSceneNode::MAX_SUBDIVISIONS;
    }
    return count;
}

// The attribute's count, at least 1; the setting stays when it is absent.
void readSubdivisions(const ExpectedAttributeReader& read, const c8* name, u32& out)
{
    s32 count = static_cast<s32>(out);
    read.expectInt(name, count);
    // The test for less than 1 must come before the cast: -3 gives 1, whereas cast first it would
    // be 4294967293 and end up at the upper limit.
    out = boundedSubdivisions(count < 1 ? 1u : static_cast<u32>(count));
}

} // namespace

CVolumeLightSceneNode::CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
                                             const core::vector3df& position, const core::vector3df& rotation,
                                             const core::vector3df& scale)
    : IVolumeLightSceneNode(id, position, core::quaternion(rotation), scale),
      Buffer(new CMeshBuffer<video::S3DVertex>()), LPDistance(MIN_DISTANCE),
      SubdivideU(boundedSubdivisions(subdivU)), SubdivideV(boundedSubdivisions(subdivV)), FootColour(foot),
      TailColour(tail), LightDimensions(1.0f, 1.2f, 1.0f)
{
    Buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    // The build reads the distance, dimensions, counts and colours, so they must all be set before
    // this call.
    constructLight();
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
    Buffer->drop();
}

void CVolumeLightSceneNode::addToBuffer(const video::S3DVertex& vertex)
{
    // The search runs from the newest vertex back, as the corners shared by two triangles were
    // mostly added just before. Testing i before lowering it ends the unsigned count at 0 and
    // skips the loop for an empty buffer.
    for (u32 i = Buffer->Vertices.size(); i-- > 0;) {
        if (sameVertex(Buffer->Vertices[i], vertex)) {
            Buffer->Indices.push_back(static_cast<u16>(i));
            return;
        }
    }
    // The index is the size before the push, which is where the new vertex will lie. At the
    // subdivision limit there are 2 * 257 * 12 + 6 = 6174 corners, so it fits 16 bits even if none
    // were merged.
    Buffer->Indices.push_back(static_cast<u16>(Buffer->Vertices.size()));
    Buffer->Vertices.push_back(vertex);
}

void CVolumeLightSceneNode::constructLight()
{
    const f32 hx = LightDimensions.X / 2;
    const f32 hz = LightDimensions.Z / 2;
    const f32 length = LightDimensions.Y;
    // The distance grows with the shaft's length: at the initial 8 and 1.2 the rays start 9.6
    // below the ground.
    const f32 distance = LPDistance * length;
    const core::vector3df zero(0, 0, 0);

    const auto foot = [&](f32 x, f32 z, f32 u, f32 v) {
        addToBuffer(video::S3DVertex(core::vector3df(x, 0, z), zero, FootColour, core::vector2df(u, v)));
    };
    // The point `length` further along the ray from (0, -distance, 0)
    // through the foot point (x, 0, z); mirror negates its x and z.
    const auto tail = [&](f32 x, f32 z, f32 u, f32 v, f32 mirror = 1.0f) {
        core::vector3df position(x, 0, z);
        // With the initial sizes the foot corner (0.5, 0, 0.5) has the ray (0.5, 9.6, 0.5) of
        // length about 9.626. Scaled to 1.2 and added, it puts the tail near (0.562, 1.197,
        // 0.562), so the shaft widens slightly upwards.
        position += core::vector3df(x, distance, z).normalize() * length;
        position.X *= mirror;
        position.Z *= mirror;
        addToBuffer(video::S3DVertex(position, zero, TailColour, core::vector2df(u, v)));
    };

    // Old vertices must go first, or addToBuffer would match new corners against them.
    Buffer->Vertices.clear();
    Buffer->Indices.clear();
    const u32 reserve = (SubdivideU + SubdivideV) * 12 + 6;
    Buffer->Vertices.reallocate(reserve);
    Buffer->Indices.reallocate(reserve);

    // Two triangles cover the ground rectangle; the repeated corners merge, leaving four vertices
    // for six indices.
    foot(-hx, hz, 0, 1);
    foot(hx, hz, 1, 1);
    foot(hx, -hz, 1, 0);
    foot(hx, -hz, 1, 0);
    foot(-hx, -hz, 0, 0);
    foot(-hx, hz, 0, 1);

    // With no subdivisions one strip pair is built and no step is taken.
    const f32 stepX = SubdivideU ? LightDimensions.X / SubdivideU : 0.0f;
    const f32 stepU = SubdivideU ? 1.0f / SubdivideU : 0.0f;
    f32 x = -hx;
    f32 u = 0;
    // The bound is inclusive so that both edges get a slice: width 1 with 4 subdivisions gives x =
    // -0.5, -0.25, 0, 0.25 and 0.5.
    for (u32 i = 0; i <= SubdivideU; ++i) {
        // Each step adds a quad at x and one at -x, wound the opposite way. As x crosses the whole
        // width, each slice ends up with a face to either side, so it is seen from both even when
        // back faces are culled.
        foot(x, hz, u, 1);
        foot(x, -hz, u, 0);
        tail(x, hz, u, 1);
        foot(x, -hz, u, 0);
        tail(x, -hz, u, 0);
        tail(x, hz, u, 1);
        tail(x, hz, u, 1, -1.0f);
        foot(-x, -hz, u, 1);
        foot(-x, hz, u, 0);
        foot(-x, hz, u, 0);
        tail(x, -hz, u, 0, -1.0f);
        tail(x, hz, u, 1, -1.0f);
        x += stepX;
        u += stepU;
    }

    const f32 stepZ = SubdivideV ? LightDimensions.Z / SubdivideV : 0.0f;
    const f32 stepV = SubdivideV ? 1.0f / SubdivideV : 0.0f;
    f32 z = -hz;
    f32 v = 0;
    // The same is done across the other axis, with slices at z and -z that span the width.
    for (u32 j = 0; j <= SubdivideV; ++j) {
        foot(-hx, z, 0, v);
        foot(hx, z, 1, v);
        tail(hx, z, 1, v);
        tail(hx, z, 1, v);
        tail(-hx, z, 0, v);
        foot(-hx, z, 0, v);
        foot(hx, -z, 0, v);
        foot(-hx, -z, 1, v);
        tail(hx, z, 1, v, -1.0f);
        tail(hx, z, 1, v, -1.0f);
        tail(-hx, z, 0, v, -1.0f);
        foot(hx, -z, 0, v);
        z += stepZ;
        v += stepV;
    }

    Buffer->recalculateBoundingBox();

    // These settings are put back on every rebuild, so a caller's change to them lasts only until
    // the next one; the rest of the material is left alone.
    video::SMaterial& material = Buffer->Material;
    material.setMaterialType(video::EMT_ONETEXTURE_BLEND);
    material.setParam1(66566.0f);
    material.setFlag(video::EMF_LIGHTING, false);
    // The slices overlap and are see-through, so writing depth would let one hide those drawn
    // after it.
    material.setFlag(video::EMF_ZWRITE_ENABLE, false);

    Buffer->setDirty(EBT_VERTEX_AND_INDEX);
    NodeFlags |= ESNF_BOX_STALE;
}

void CVolumeLightSceneNode::setSubDivideU(u32 inU)
{
    SubdivideU = boundedSubdivisions(inU);
    constructLight();
}

void CVolumeLightSceneNode::setSubDivideV(u32 inV)
{
    SubdivideV = boundedSubdivisions(inV);
    constructLight();
}

void CVolumeLightSceneNode::setFootColour(video::SColor inColour)
{
    FootColour = inColour;
    // Colours are stored in the vertices, so a new one shows only after a rebuild.
    constructLight();
}

void CVolumeLightSceneNode::setTailColour(video::SColor inColour)
{
    TailColour = inColour;
    constructLight();
}

void CVolumeLightSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->Material, nullptr, RENDER_PASS_TRANSPARENT, nullptr,
                                               SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CVolumeLightSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->setMaterial(Buffer->Material);
    driver->drawMeshBuffer(Buffer);
}

ISceneNode* CVolumeLightSceneNode::clone()
{
    CVolumeLightSceneNode* copy =
        new CVolumeLightSceneNode(ID, SubdivideU, SubdivideV, FootColour, TailColour, RelativeTranslation,
                                  core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    copy->cloneMembers(this);
    copy->LPDistance = LPDistance;
    copy->LightDimensions = LightDimensions;
    // The constructor takes neither distance nor dimensions and has built the copy with the
    // initial ones, so it is built again with this node's.
    copy->constructLight();
    // The material comes last because constructLight would overwrite its type, parameter and
    // flags.
    copy->Buffer->Material = Buffer->Material;
    return copy;
}

void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("lpDistance", LPDistance, false);
    out->addInt("subDivideU", static_cast<s32>(SubdivideU), false);
    out->addInt("subDivideV", static_cast<s32>(SubdivideV), false);
    out->addColor("footColour", FootColour, false);
    out->addColor("tailColour", TailColour, false);
    out->addVector3d("lightDimension", LightDimensions, false);
}

void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (in) {
        const ExpectedAttributeReader read(in);
        read.expectFloat("lpDistance", LPDistance);
        if (LPDistance < MIN_DISTANCE)
            LPDistance = MIN_DISTANCE;
        readSubdivisions(read, "subDivideU", SubdivideU);
        readSubdivisions(read, "subDivideV", SubdivideV);
        read.expectColor("footColour", FootColour);
        read.expectColor("tailColour", TailColour);
        read.expectVector("lightDimension", LightDimensions);
        // The values are written straight to the fields so that one rebuild serves them all; the
        // setters would each do their own.
        constructLight();
    }
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz

/*
 * Generates a dome of vertices from two resolutions and two percentages, and draws it around the
 * active camera in the sky box pass. The constructor and deserializeAttributes both end up in
 * generateMesh, which empties the buffer and fills it again, so a changed parameter shows only
 * after that call. The four parameters are kept as requested, while limits are applied to local
 * copies during generation. The buffer also holds the one material, which registration, render and
 * clone share.
 */
#include "scene/nodes/CSkyDomeSceneNode.h"

#include "scene/cameras/ICameraSceneNode.h"
#include "core/vuzMath.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
// With the lift below, the top vertex lies at y = 1050. A SpherePercentage of 1 ends the dome at y
// = 50, and 2 closes it at y = -950.
const f64 SKY_DOME_RADIUS = 1000.0;
// The dome's centre sits this far above the camera.
const f64 SKY_DOME_LIFT = 50.0;
} // namespace

CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                     f64 spherePercentage, s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Buffer(new CMeshBuffer<video::S3DVertex>()), HorizontalResolution(horiRes), VerticalResolution(vertRes),
      TexturePercentage(texturePercentage), SpherePercentage(spherePercentage)
{
    // The buffer's box is set to a point and never fitted to the vertices, so it cannot serve for
    // culling.
    setAutomaticCulling(EAC_OFF);
    Buffer->setBoundingBox(core::aabbox3df(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    video::SMaterial& material = Buffer->getMaterial();
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_ZBUFFER, false);
    material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    material.setTexture(0, texture);
    generateMesh();
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
    Buffer->drop();
}

// Vertices are stored column by column, each running from the top down, so row j of column k is
// vertex k * (vertRes + 1) + j. The last column repeats the positions of the first with u = 1
// instead of 0, which lets the texture close without running backwards.
void CSkyDomeSceneNode::generateMesh()
{
    u32 horiRes = HorizontalResolution;
    u32 vertRes = VerticalResolution;
    const f64 texturePercentage = TexturePercentage;
    const f64 spherePercentage = SpherePercentage;
    Buffer->Vertices.set_used(0);
    Buffer->Indices.set_used(0);
    Buffer->setDirty();
    // Without rows there is no elevation step to take.
    if (vertRes == 0)
        return;
    // Vertex numbers are 16 bits wide: fewer columns (and rows, when even one
    // column would not fit) rather than indices that wrap around.
    const u32 maxVertices = CMeshBuffer<video::S3DVertex>::MAX_VERTICES;
    // One column of faces needs two columns of vertices, hence 2 * (vertRes + 1) must not exceed
    // the limit.
    if (vertRes > maxVertices / 2 - 1)
        vertRes = maxVertices / 2 - 1;
    // The sum is taken in 64 bits because horiRes + 1 would wrap to 0 for the largest u32 and slip
    // past the test.
    if (static_cast<u64>(horiRes) + 1 > maxVertices / (vertRes + 1))
        horiRes = maxVertices / (vertRes + 1) - 1;

    // With horiRes 0 the step is infinite, but it is added only after the single column is
    // complete. That column gets no triangles.
    const f64 azimuthStep = 2.0 * core::PI64 / horiRes;
    f64 sphere = std::fabs(spherePercentage);
    // Also a NaN: a full sphere rather than vertices nowhere.
    if (!(sphere <= 2.0))
        sphere = 2.0;
    // A sphere value of 1 spans a quarter turn from the zenith to the horizon. With 8 rows each
    // step is then 11.25 degrees.
    const f64 elevationStep = sphere * core::PI64 * 0.5 / vertRes;
    // The bottom row gets v = texturePercentage, so 0.9 leaves the lowest tenth of the image
    // unused.
    const f32 textureStep = static_cast<f32>(texturePercentage) / static_cast<f32>(vertRes);

    const video::SColor white(255, 255, 255, 255);
    const core::vector3df noNormal(0.0f, 0.0f, 0.0f);
    Buffer->Vertices.reallocate((vertRes + 1) * (horiRes + 1));
    f64 azimuth = 0.0;
    for (u32 k = 0; k <= horiRes; ++k) {
        f64 elevation = core::PI64 * 0.5;
        const f32 u = horiRes ? static_cast<f32>(k) / static_cast<f32>(horiRes) : 0.0f;
        for (u32 j = 0; j <= vertRes; ++j) {
            const core::vector3df position(static_cast<f32>(SKY_DOME_RADIUS * std::cos(elevation) * std::sin(azimuth)),
                                           static_cast<f32>(SKY_DOME_LIFT + SKY_DOME_RADIUS * std::sin(elevation)),
                                           static_cast<f32>(SKY_DOME_RADIUS * std::cos(elevation) * std::cos(azimuth)));
            Buffer->Vertices.push_back(video::S3DVertex(position, noNormal, white,
                                                        core::vector2df(u, static_cast<f32>(j) * textureStep)));
            elevation -= elevationStep;
        }
        azimuth += azimuthStep;
    }

    // Each column takes 3 indices for its cap and 6 for each further row: 8 rows and 16 columns
    // give 45 * 16 = 720.
    Buffer->Indices.reallocate((6 * vertRes - 3) * horiRes);
    const u32 n = vertRes + 1;
    for (u32 k = 0; k < horiRes; ++k) {
        // The limits above keep these numbers within 16 bits, so the casts lose nothing.
        const u16 c = static_cast<u16>(k * n);
        const u16 d = static_cast<u16>((k + 1) * n);
        // All columns meet at the zenith, so the top row needs one triangle instead of two. With 8
        // rows and k = 1, c is 9 and d is 18, and the cap is 19, 10, 9.
        const u16 cap[3] = {static_cast<u16>(d + 1), static_cast<u16>(c + 1), c};
        for (u16 index : cap)
            Buffer->Indices.push_back(index);
        for (u16 i = 1; i < vertRes; ++i) {
            const u16 quad[6] = {static_cast<u16>(d + i + 1), static_cast<u16>(c + i + 1), static_cast<u16>(c + i),
                                 static_cast<u16>(d + i),     static_cast<u16>(d + i + 1), static_cast<u16>(c + i)};
            for (u16 index : quad)
                Buffer->Indices.push_back(index);
        }
    }
}

void CSkyDomeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addInt("HorizontalResolution", static_cast<s32>(HorizontalResolution), false);
    out->addInt("VerticalResolution", static_cast<s32>(VerticalResolution), false);
    // Narrowed to 32-bit floats, so a percentage read back may differ slightly from the one set.
    out->addFloat("TexturePercentage", static_cast<f32>(TexturePercentage), false);
    out->addFloat("SpherePercentage", static_cast<f32>(SpherePercentage), false);
}

void CSkyDomeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const NodeAttributeReader read(in);
    s32 count = 0;
    // A missing or negative count leaves the present value. Zero is accepted and yields a dome
    // without triangles.
    if (read.readInt("HorizontalResolution", count) && count >= 0)
        HorizontalResolution = static_cast<u32>(count);
    if (read.readInt("VerticalResolution", count) && count >= 0)
        VerticalResolution = static_cast<u32>(count);
    f32 percentage = 0.0f;
    if (read.readFloat("TexturePercentage", percentage))
        TexturePercentage = percentage;
    if (read.readFloat("SpherePercentage", percentage))
        SpherePercentage = percentage;
    // Runs once, after all four values are in, so no mesh is built from a mix of old and new ones.
    generateMesh();
    ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CSkyDomeSceneNode::clone()
{
    // The constructor generates the copy's own mesh from the parameters. The texture arrives with
    // the material assigned below.
    CSkyDomeSceneNode* copy = new CSkyDomeSceneNode(nullptr, HorizontalResolution, VerticalResolution,
                                                    TexturePercentage, SpherePercentage, ID);
    copy->cloneMembers(this);
    copy->Buffer->getMaterial() = Buffer->getMaterial();
    return copy;
}

void CSkyDomeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->getMaterial(), nullptr, RENDER_PASS_SKY_BOX, nullptr,
                                               SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// An orthogonal camera gets no dome at all.
void CSkyDomeSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!driver || !camera || camera->isOrthogonal())
        return;

    // Centred on the camera so that it is never reached.
    core::matrix4 world = AbsoluteTransformation;
    // Rotation and scale of the node stay in effect; only its position is replaced.
    world.setTranslation(camera->getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->getMaterial());
    driver->drawMeshBuffer(Buffer);
}

} // namespace scene
} // namespace vuz

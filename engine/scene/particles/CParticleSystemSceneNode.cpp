/*
 * Runs a particle system as a scene node. OnAnimate steps it on the engine timer: new particles
 * are taken from the emitter, the affectors change them in list order, then the expired ones are
 * removed, the others moved and the bounding box rebuilt. render turns the surviving particles
 * into quads in Buffer, which is shared with the box and the material. The emitter and the
 * affectors are reference counted, and the node holds one reference to each. Saving writes the
 * emitter before the affectors, and reading relies on that order.
 */
#include "scene/particles/CParticleSystemSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace scene {

namespace {

// v turned by angle about axis, through the rotation matrix of the quaternion
// (axis * sin(angle / 2), cos(angle / 2)); the axis is used unnormalised.
core::vector3df spinParticleCorner(const core::vector3df& v, const core::vector3df& axis, f32 angle)
{
    // With a unit axis lengths are kept. Axis (0, 0, 1) and a quarter turn give z = w = 0.7071, so
    // (1, 0, 0) becomes (0, 1, 0).
    const f32 s = std::sin(angle * 0.5f);
    const f32 x = axis.X * s;
    const f32 y = axis.Y * s;
    const f32 z = axis.Z * s;
    const f32 w = std::cos(angle * 0.5f);
    return core::vector3df(v.X * (1 - 2 * y * y - 2 * z * z) + v.Y * 2 * (x * y - w * z) + v.Z * 2 * (x * z + w * y),
                           v.X * 2 * (x * y + w * z) + v.Y * (1 - 2 * x * x - 2 * z * z) + v.Z * 2 * (y * z - w * x),
                           v.X * 2 * (x * z - w * y) + v.Y * 2 * (y * z + w * x) + v.Z * (1 - 2 * x * x - 2 * y * y));
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(id, position, core::quaternion(rotation), scale), Emitter(nullptr),
      ParticleSize(5.0f, 5.0f), LastEmitTime(0), Buffer(new CMeshBuffer<video::S3DVertex>()),
      EmitterNodeCopy(nullptr), BillboardType(EPBT_VIEW_FACING), EmitterNodeId(-1), EmitterNodeUnbound(false),
      EmitterNodeSearched(false), ParticlesAreGlobal(true), Transparency(1.0f)
{
    if (createDefaultEmitter) {
        // The parameter createDefaultEmitter hides the method of that name, hence the explicit
        // this.
        IParticleEmitter* e = this->createDefaultEmitter(EPET_BOX);
        setEmitter(e);
        // setEmitter took a reference of its own, so the one from creation is given up here.
        e->drop();
    }
    Particles.set_granularity(64);
    Buffer->Vertices.set_granularity(256);
    Buffer->Indices.set_granularity(256);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    if (Emitter)
        Emitter->drop();
    Buffer->drop();
    removeAllAffectors();
    if (EmitterNodeCopy)
        EmitterNodeCopy->drop();
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
    // Grab first: setting the emitter the node holds must not free it.
    if (emitter)
        emitter->grab();
    if (Emitter)
        Emitter->drop();
    Emitter = emitter;
    // A pending node lookup and the remembered mesh name belong to the previous emitter. Code that
    // wants to keep either must set it after this call, as clone does.
    EmitterNodeUnbound = false;
    Kept.forget(EMITTER_MESH_ATTRIBUTE);
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
    // The affector must not be null. The caller keeps its own reference and still has to drop it.
    affector->grab();
    AffectorList.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
    for (IParticleAffector* a : AffectorList)
        a->drop();
    AffectorList.clear();
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || Particles.empty())
        return;
    // The pointer value 1 is only a mark: render tests its user data for null and draws when it is
    // set.
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, &Buffer->Material, reinterpret_cast<void*>(1),
                                               RENDER_PASS_AUTOMATIC, nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
    ISceneNode::OnAnimate(timeMs);
    // Comes before the step, so that a node found now can already serve this step's emission.
    bindUnboundEmitterNode();
    if (!os::Timer::isStopped())
        doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
    // The first step, and every step at time 0, only records the time.
    if (LastEmitTime == 0) {
        LastEmitTime = now;
        return;
    }
    // Unsigned subtraction gives the right span even when the timer has wrapped past its largest
    // value.
    const u32 timeSinceLast = now - LastEmitTime;
    LastEmitTime = now;

    // A hidden node emits nothing, but its particles go on ageing. LastEmitTime has already moved
    // on, so the hidden time is not made up for in one burst later.
    if (Emitter && isVisible() && Emitter->getMaxParticlesPerSecond() != 0)
        takeEmittedParticles(now, timeSinceLast);

    // Without particles the box keeps the last step's value.
    if (Particles.empty())
        return;
    // Runs after emission, so that affectors see new particles in their first step; the spin
    // affector draws its variation only then.
    for (IParticleAffector* a : AffectorList)
        a->affect(now, Particles.pointer(), Particles.size());
    ageParticles(now, timeSinceLast);
}

void CParticleSystemSceneNode::takeEmittedParticles(u32 now, u32 timeSinceLast)
{
    SParticle* emitted = nullptr;
    const s32 count = Emitter->emitt(now, timeSinceLast, emitted);
    if (count <= 0 || !emitted)
        return;
    const u32 old = Particles.size();
    // The surplus over MAX_PARTICLES is discarded. With 16240 particles held and 30 emitted, room
    // is 10 and the last 20 are lost.
    const u32 room = old < MAX_PARTICLES ? MAX_PARTICLES - old : 0;
    const u32 taken = static_cast<u32>(count) < room ? static_cast<u32>(count) : room;
    Particles.set_used(old + taken);
    for (u32 i = 0; i < taken; ++i) {
        SParticle& p = Particles[old + i];
        // The particles are copied out and the emitter's array is not freed here.
        p = emitted[i];
        // Kept: only the start velocity turns with the node; the gravity
        // affector brings the velocity round to it.
        AbsoluteTransformation.rotateVect(p.startVelocity);
        if (ParticlesAreGlobal)
            AbsoluteTransformation.transformVect(p.position);
    }
}

void CParticleSystemSceneNode::ageParticles(u32 now, u32 timeSinceLast)
{
    // The box starts as a single point at the node's place, so that point is inside it even when
    // every particle has expired.
    core::aabbox3df box(ParticlesAreGlobal ? AbsoluteTransformation.getTranslation() : core::vector3df(0, 0, 0));
    const f32 dt = static_cast<f32>(timeSinceLast);
    // Removal keeps the order of the survivors.
    u32 kept = 0;
    for (u32 i = 0; i < Particles.size(); ++i) {
        SParticle& p = Particles[i];
        // A particle whose end time equals now still gets this step.
        if (now > p.endTime)
            continue;
        // Velocity is distance per timer unit, so the elapsed time is used without conversion.
        p.position += p.velocity * dt;
        box.addInternalPoint(p.position);
        // Survivors move down into the gaps left by expired particles. For expired, A, B the step
        // leaves A, B and a kept count of 2.
        if (kept != i)
            Particles[kept] = p;
        ++kept;
    }
    Particles.set_used(kept);

    // Positions are quad centres, so the box grows by half the larger side: 2.5 for the default
    // size of 5 by 5.
    const f32 pad = (ParticleSize.Width > ParticleSize.Height ? ParticleSize.Width : ParticleSize.Height) * 0.5f;
    box.MinEdge -= core::vector3df(pad, pad, pad);
    box.MaxEdge += core::vector3df(pad, pad, pad);

    // The box is always in node space.
    if (ParticlesAreGlobal) {
        core::matrix4 toNode;
        if (AbsoluteTransformation.getInverse(toNode))
            toNode.transformBox(box);
    }
    Buffer->BoundingBox = box;
}

void CParticleSystemSceneNode::reallocateBuffers()
{
    const u32 n = Particles.size();
    const u32 oldVertices = Buffer->Vertices.size();
    const u32 oldIndices = Buffer->Indices.size();
    // The buffers never shrink; only the first 4n and 6n entries are drawn.
    if (oldVertices >= 4 * n && oldIndices >= 6 * n)
        return;

    Buffer->Vertices.set_used(4 * n);
    // Texture coordinates depend only on the corner, so they are written once, when a quad is
    // added. render fills in position, colour and normal each time. The order here must match the
    // corners array there.
    for (u32 v = oldVertices; v + 3 < 4 * n; v += 4) {
        Buffer->Vertices[v].TCoords.set(0.0f, 0.0f);
        Buffer->Vertices[v + 1].TCoords.set(0.0f, 1.0f);
        Buffer->Vertices[v + 2].TCoords.set(1.0f, 1.0f);
        Buffer->Vertices[v + 3].TCoords.set(1.0f, 0.0f);
    }
    Buffer->Indices.set_used(6 * n);
    // New quads go on where the old ones ended. Growing from 2 to 3 particles starts at vertex 8
    // and index 12. With MAX_PARTICLES the highest vertex is 64999, which fits u16.
    u16 b = static_cast<u16>(oldVertices);
    for (u32 i = oldIndices; i + 5 < 6 * n; i += 6, b = static_cast<u16>(b + 4)) {
        // Two triangles share the diagonal from corner 0 to corner 2. The second particle, with b
        // = 4, gets 4, 6, 5 and 4, 7, 6.
        const u16 quad[6] = {b, static_cast<u16>(b + 2), static_cast<u16>(b + 1),
                             b, static_cast<u16>(b + 3), static_cast<u16>(b + 2)};
        std::memcpy(&Buffer->Indices[i], quad, sizeof(quad));
    }
}

void CParticleSystemSceneNode::render(void* userData)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    if (!driver || !camera)
        return;

    bool sized = false;
    bool spun = false;
    const video::SColor* fadeTarget = nullptr;
    // The list is scanned once for the whole frame, not for each particle. With several fade-out
    // affectors the last one's target colour counts.
    for (IParticleAffector* a : AffectorList) {
        sized = sized || a->getType() == EPAT_SIZE;
        spun = spun || a->getType() == EPAT_SPIN;
        if (a->getType() == EPAT_FADE_OUT)
            if (auto* fade = dynamic_cast<IParticleFadeOutAffector*>(a))
                fadeTarget = &fade->getTargetColor();
    }

    core::vector3df horizontal;
    core::vector3df vertical;
    core::vector3df normal;
    // Up-facing quads lie flat across the camera's up vector, which is also their normal. The two
    // cross products give edges at right angles to it and to each other, and the view direction
    // only decides how the quad is turned within that plane.
    if (BillboardType == EPBT_UP_FACING) {
        core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
        view.normalize();
        normal = camera->getUpVector();
        horizontal = normal.crossProduct(view);
        horizontal.normalize();
        horizontal *= ParticleSize.Width * 0.5f;
        vertical = normal.crossProduct(horizontal);
        vertical.normalize();
        vertical *= ParticleSize.Height * 0.5f;
    } else {
        // Elements 0, 4, 8 of the view matrix hold the camera's x axis in world space, 1, 5, 9 its
        // y axis and 2, 6, 10 its z axis. The edges are half sizes because the corners lie on both
        // sides of the particle's position.
        const core::matrix4& m = camera->getViewFrustum()->Matrices[video::ETS_VIEW];
        horizontal.set(m[0], m[4], m[8]);
        horizontal *= ParticleSize.Width * 0.5f;
        vertical.set(m[1], m[5], m[9]);
        vertical *= -ParticleSize.Height * 0.5f;
        normal.set(m[2], m[6], m[10]);
    }

    // Must come before the loop, which writes vertices up to 4n - 1 without growing the buffer.
    reallocateBuffers();

    for (u32 i = 0; i < Particles.size(); ++i) {
        SParticle& p = Particles[i];
        // Without a fade-out affector there is no colour to pull towards.
        if (Transparency < 1.0f && fadeTarget)
            p.color = p.color.getInterpolated(*fadeTarget, Transparency > 0.0f ? Transparency : 0.0f);
        core::vector3df h = horizontal;
        core::vector3df v = vertical;
        if (sized) {
            // The particle's size replaces the node's size instead of multiplying it. With a width
            // of 5, h is 2.5 long; a particle size of 10 makes it 2.5 * 10 / 5 = 5, half of 10.
            h = h * p.size / ParticleSize.Width;
            v = v * p.size / ParticleSize.Height;
        }
        // Both edges turn about the quad's own normal, so it stays in its plane and keeps its
        // shape.
        if (spun) {
            h = spinParticleCorner(h, normal, p.spinAngle);
            v = spinParticleCorner(v, normal, p.spinAngle);
        }
        // Goes round the quad, so that corners 0 and 2 are opposite each other, as the index
        // pattern in reallocateBuffers expects.
        const core::vector3df corners[4] = {p.position + h + v, p.position + h - v, p.position - h - v,
                                            p.position - h + v};
        for (u32 k = 0; k < 4; ++k) {
            video::S3DVertex& vertex = Buffer->Vertices[4 * i + k];
            vertex.Pos = corners[k];
            vertex.Color = p.color;
            vertex.Normal = normal;
        }
    }

    if (!userData)
        return;
    // Local particles follow the node's position only, not its turn or scale.
    core::matrix4 world;
    if (!ParticlesAreGlobal)
        world.setTranslation(AbsoluteTransformation.getTranslation());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->Material);
    // The counts come from the particles, not from the buffer sizes, since the buffers may hold
    // quads left from a fuller frame.
    const u32 n = Particles.size();
    driver->drawVertexPrimitiveList(Buffer->getVertices(), Buffer->getIndices(), 0, 4 * n, 2 * n, video::EVT_STANDARD,
                                    video::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
}

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addBool("GlobalParticles", ParticlesAreGlobal, false);
    out->addFloat("ParticleWidth", ParticleSize.Width, false);
    out->addFloat("ParticleHeight", ParticleSize.Height, false);
    out->addEnum("BillboardType", BillboardType, ParticleBillboardTypeNames, false);
    out->addFloat("Transparency", Transparency, false);

    // Written even without an emitter, because reading stops at a list that has no such entry and
    // would leave the emitter and affectors as they were.
    out->addEnum("Emitter", Emitter ? Emitter->getType() : EPET_COUNT, ParticleEmitterTypeNames, false);
    if (Emitter) {
        serializeEmitterSource(out);
        Emitter->serializeAttributes(out, options);
    }

    for (IParticleAffector* a : AffectorList) {
        // The kind goes before the affector's own values. readAffectors finds each affector by
        // this entry and reads on from the one behind it.
        out->addEnum("Affector", a->getType(), ParticleAffectorTypeNames, false);
        a->serializeAttributes(out, nullptr);
    }
    // The editor's list ends with an empty slot to fill in.
    if (options && (options->Flags & io::ATTRIBUTE_FLAGS_EDITOR))
        out->addEnum("Affector", EPAT_NONE, ParticleAffectorTypeNames, false);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
    ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
    ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");
    // Lists without these keep the node's.
    if (in->existsAttribute("BillboardType")) {
        const s32 type = in->getAttributeAsEnumeration("BillboardType", ParticleBillboardTypeNames);
        if (type == EPBT_VIEW_FACING || type == EPBT_UP_FACING)
            BillboardType = static_cast<E_PARTICLE_BILLBOARD_TYPE>(type);
    }
    NodeAttributeReader(in).readFloat("Transparency", Transparency);

    const s32 emitterIndex = in->findAttribute("Emitter");
    if (emitterIndex < 0)
        return;
    setEmitter(nullptr);
    // Assigned directly, not through setEmitter: the reference from creation becomes the node's
    // own. The call above has already released the old emitter.
    Emitter = createDefaultEmitter(in->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames));
    s64 index = static_cast<s64>(emitterIndex) + 1;
    if (Emitter) {
        bindEmitterSource(in);
        // Emitters read their attributes by name and answer where the last one stood.
        const s64 last = Emitter->deserializeAttributes(emitterIndex + 1, in, nullptr);
        // The affectors are looked for behind the emitter's last attribute. With "Emitter" at 7
        // and an answer of 20 the search starts at 21; an answer below 7 leaves it at 8.
        if (last + 1 > index)
            index = last + 1;
    }
    readAffectors(in, index, options);
}

// Entries that are not affectors, or affectors of an unknown kind, are
// passed over: the ones after them still count.
void CParticleSystemSceneNode::readAffectors(io::IAttributes* in, s64 index, io::SAttributeReadWriteOptions* options)
{
    removeAllAffectors();
    const s64 count = in->getAttributeCount();
    while (index < count) {
        // index moves past the entry at once, so passing an entry over cannot stall the loop, and
        // it already points at the affector's first attribute when one is made.
        const s32 at = static_cast<s32>(index++);
        const c8* name = in->getAttributeName(at);
        if (!name || std::strcmp(name, "Affector") != 0)
            continue;
        IParticleAffector* a = createDefaultAffector(in->getAttributeAsEnumeration(at, ParticleAffectorTypeNames));
        if (!a)
            continue;
        const s32 next = a->deserializeAttributes(static_cast<s32>(index), in, options);
        // An affector always reads on from where it started.
        if (next > index)
            index = next;
        // The list takes its own reference, and the drop below gives up the one from creation.
        // Appending keeps the saved order, which is the order in which affectors run.
        addAffector(a);
        a->drop();
    }
}

ISceneNode* CParticleSystemSceneNode::clone()
{
    // cloneMembers copies the rotation, so the constructor's angles do not matter.
    CParticleSystemSceneNode* copy =
        new CParticleSystemSceneNode(false, ID, RelativeTranslation, core::vector3df(0, 0, 0), RelativeScale);
    copy->cloneMembers(this);
    copy->Buffer->Material = Buffer->Material;
    // Both nodes hold references to the same affectors, so a change to one affector shows in both.
    for (IParticleAffector* a : AffectorList)
        copy->addAffector(a);
    copy->ParticleSize = ParticleSize;
    // With a time other than 0 the clone's first step already emits, measured from the last step
    // of this node.
    copy->LastEmitTime = LastEmitTime;
    copy->ParticlesAreGlobal = ParticlesAreGlobal;
    copy->BillboardType = BillboardType;
    copy->Transparency = Transparency;
    if (IParticleEmitter* e = copyEmitter(copy->EmitterNodeCopy)) {
        copy->setEmitter(e);
        e->drop();
    }
    // These fields follow setEmitter, which would otherwise clear the unbound mark again.
    copy->EmitterNodeId = EmitterNodeId;
    copy->EmitterNodeUnbound = EmitterNodeUnbound;
    copy->EmitterNodeSearched = EmitterNodeSearched;
    // The new emitter forgot the mesh this one's could not have.
    copy->Kept = Kept;
    return copy;
}

} // namespace scene
} // namespace vuz

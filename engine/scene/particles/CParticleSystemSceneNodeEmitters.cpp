/*
 * Builds the emitters of a particle system node: one with default values for a given type, one
 * from explicit arguments, or a duplicate of the emitter the node holds now. The default and copy
 * paths both end in the same create functions, which return a new object and leave the node's own
 * state alone. Emitters that take positions from a mesh or an animated node need that source saved
 * and restored apart from their own attributes, and the node does this here. A mesh is looked up
 * by name at once. An animated node is looked up by id, which may have to wait until the scene
 * holds it, so the id and two flags carry the search over to a later call.
 */
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

namespace {

// What every emitter kind shares, read through its getters.
struct ParticleEmissionCopy
{
    // A template because IParticleEmitter declares no getters for the life times or the spread.
    // The argument must therefore have the concrete emitter's type; an interface reference would
    // not compile.
    template <class Emitter>
    explicit ParticleEmissionCopy(const Emitter& e)
        : Direction(e.getDirection()), MinRate(e.getMinParticlesPerSecond()), MaxRate(e.getMaxParticlesPerSecond()),
          MinColor(e.getMinStartColor()), MaxColor(e.getMaxStartColor()), MinLife(e.getMinLifeTime()),
          MaxLife(e.getMaxLifeTime()), MaxAngle(e.getMaxAngleDegrees())
    {}

    // The values are held by value, so they can be handed to a create function without further
    // calls on the source emitter.
    core::vector3df Direction;
    u32 MinRate;
    u32 MaxRate;
    video::SColor MinColor;
    video::SColor MaxColor;
    u32 MinLife;
    u32 MaxLife;
    s32 MaxAngle;
};

// What a node's default emitter and an emitter about to be read start with.
const core::vector3df DEFAULT_DIRECTION(0.0f, 0.03f, 0.0f);
// Rates are in particles per second. The default direction is in units per millisecond, so its
// 0.03 along y is 30 units per second.
constexpr u32 DEFAULT_MIN_RATE = 5;
constexpr u32 DEFAULT_MAX_RATE = 10;
const video::SColor DEFAULT_MIN_COLOR(0xff000000);
const video::SColor DEFAULT_MAX_COLOR(0xffffffff);
constexpr u32 DEFAULT_MIN_LIFE = 2000;
constexpr u32 DEFAULT_MAX_LIFE = 4000;
// With no spread, a vertex emitter that uses normals takes the vertex normal as velocity even when
// it picks one random vertex per particle. A non-zero angle would switch that case to the
// direction instead.
constexpr s32 DEFAULT_MAX_ANGLE = 0;
// The shapes' own values, for kinds other than the box.
constexpr f32 DEFAULT_SHAPE_RADIUS = 10.0f;
constexpr f32 DEFAULT_CYLINDER_LENGTH = 10.0f;
constexpr f32 DEFAULT_RING_THICKNESS = 1.0f;
constexpr f32 DEFAULT_NORMAL_DIVISOR = 100.0f;

// The first animated-mesh node with the id, depth first.
IAnimatedMeshSceneNode* findAnimatedMeshNode(ISceneNode* node, s32 id)
{
    // Covers a scene without a root as well as a null child, so callers need not check first.
    if (!node)
        return nullptr;
    // A match on the id alone is not enough. If a node of another kind carries the id, the search
    // goes on through its children and then its siblings, so a shared id can still lead to an
    // animated mesh node further on.
    if (node->getID() == id) {
        if (auto* found = dynamic_cast<IAnimatedMeshSceneNode*>(node))
            return found;
    }
    // A child's whole subtree is searched before the next child, so with duplicate ids the tree
    // order decides which node wins.
    for (ISceneNode* child : node->getChildren()) {
        if (IAnimatedMeshSceneNode* found = findAnimatedMeshNode(child, id))
            return found;
    }
    return nullptr;
}

} // namespace

// Gives an emitter whose attributes can then be read over the defaults. The type is a plain
// integer, so a value outside the enum is possible and ends in the null result. The new emitter
// belongs to the caller.
IParticleEmitter* CParticleSystemSceneNode::createDefaultEmitter(s32 type)
{
    const core::vector3df origin(0.0f, 0.0f, 0.0f);
    switch (type) {
    case EPET_POINT:
        return createPointEmitter(DEFAULT_DIRECTION, DEFAULT_MIN_RATE, DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR,
                                  DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE, DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    // There is no source node yet; bindEmitterSource can supply one later. Until then the emission
    // rule still runs its clock but places nothing. The -1 asks for a random mesh buffer per
    // particle.
    case EPET_ANIMATED_MESH:
        return createAnimatedMeshSceneNodeEmitter(nullptr, true, DEFAULT_DIRECTION, DEFAULT_NORMAL_DIVISOR, -1, false,
                                                  DEFAULT_MIN_RATE, DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR,
                                                  DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE, DEFAULT_MAX_LIFE,
                                                  DEFAULT_MAX_ANGLE);
    // The corners give a box 15 units wide, 30 high and 20 deep, with its floor at y = 0.
    case EPET_BOX:
        return createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), DEFAULT_DIRECTION, DEFAULT_MIN_RATE,
                                DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR, DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE,
                                DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    case EPET_CYLINDER:
        return createCylinderEmitter(origin, DEFAULT_SHAPE_RADIUS, core::vector3df(0.0f, 1.0f, 0.0f),
                                     DEFAULT_CYLINDER_LENGTH, false, DEFAULT_DIRECTION, DEFAULT_MIN_RATE,
                                     DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR, DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE,
                                     DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    // Starts without a mesh for the same reason as the animated kind: the mesh comes from a
    // separate attribute, resolved by bindEmitterSource.
    case EPET_MESH:
        return createMeshEmitter(nullptr, true, DEFAULT_DIRECTION, DEFAULT_NORMAL_DIVISOR, -1, false, DEFAULT_MIN_RATE,
                                 DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR, DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE,
                                 DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    case EPET_RING:
        return createRingEmitter(origin, DEFAULT_SHAPE_RADIUS, DEFAULT_RING_THICKNESS, DEFAULT_DIRECTION,
                                 DEFAULT_MIN_RATE, DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR, DEFAULT_MAX_COLOR,
                                 DEFAULT_MIN_LIFE, DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    case EPET_SPHERE:
        return createSphereEmitter(origin, DEFAULT_SHAPE_RADIUS, DEFAULT_DIRECTION, DEFAULT_MIN_RATE,
                                   DEFAULT_MAX_RATE, DEFAULT_MIN_COLOR, DEFAULT_MAX_COLOR, DEFAULT_MIN_LIFE,
                                   DEFAULT_MAX_LIFE, DEFAULT_MAX_ANGLE);
    // EPET_COUNT and unknown numbers land here, so the caller has to be ready for null.
    default:
        return nullptr;
    }
}

// Writes where a vertex emitter gets its vertices, under the names that bindEmitterSource reads. A
// null Emitter fails both casts, and like the other emitter kinds it writes nothing.
void CParticleSystemSceneNode::serializeEmitterSource(io::IAttributes* out) const
{
    if (auto* mesh = dynamic_cast<const IParticleMeshEmitter*>(Emitter)) {
        const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
        const core::stringc held = cachedMeshName(cache, mesh->getMesh());
        // A mesh that is set decides the name. Without one, the name kept by a failed bind is
        // preferred, so loading a scene whose mesh file is absent and saving it again does not
        // lose the reference.
        const core::stringc name = mesh->getMesh() ? held : Kept.valueOr(EMITTER_MESH_ATTRIBUTE, held);
        out->addString(EMITTER_MESH_ATTRIBUTE, name.c_str(), false);
    } else if (auto* animated = dynamic_cast<const IParticleAnimatedMeshSceneNodeEmitter*>(Emitter)) {
        const IAnimatedMeshSceneNode* node = animated->getAnimatedMeshSceneNode();
        // A bound node is asked for its present id, which may differ from the one once read. If
        // the search is still open, the id that was read is written back: an id of 42 with no
        // matching node is saved as 42 again. With neither, the attribute is left out, and a later
        // bind then skips the search.
        if (node || EmitterNodeUnbound)
            out->addInt("AnimatedMeshNodeId", node ? node->getID() : EmitterNodeId, false);
    }
}

// Counterpart of serializeEmitterSource. It acts on the emitter the node already holds, so that
// emitter must be in place before the call, and the attributes must not be null for the vertex
// kinds.
void CParticleSystemSceneNode::bindEmitterSource(io::IAttributes* in)
{
    if (auto* mesh = dynamic_cast<IParticleMeshEmitter*>(Emitter)) {
        const core::stringc name = in->getAttributeAsString(EMITTER_MESH_ATTRIBUTE);
        // An empty name or a missing scene manager skips the load. The condition groups as (name
        // and manager), then the choice between loading and null.
        IAnimatedMesh* animated = name.size() && SceneManager ? SceneManager->getMesh(name.c_str()) : nullptr;
        // The emitter works on a still mesh, so frame 0 of the animated one is used.
        IMesh* source = animated ? animated->getMesh(0, 255, -1, -1) : nullptr;
        // Set even when null, so a name that cannot be loaded does not leave the emitter on its
        // former mesh. The emitter only borrows the pointer.
        mesh->setMesh(source);
        // The name is remembered just when no mesh came of it; otherwise saving takes the name
        // from the mesh cache.
        Kept.keep(EMITTER_MESH_ATTRIBUTE, source ? core::stringc() : name);
    } else if (dynamic_cast<IParticleAnimatedMeshSceneNodeEmitter*>(Emitter)
               && in->existsAttribute("AnimatedMeshNodeId")) {
        // The id and both flags must be set before the search, because bindUnboundEmitterNode
        // returns at once unless a search is open and not yet tried.
        EmitterNodeId = in->getAttributeAsInt("AnimatedMeshNodeId");
        EmitterNodeUnbound = true;
        EmitterNodeSearched = false;
        // Finds a node that is already in the scene. On success EmitterNodeUnbound is false, so
        // clearing the searched flag afterwards does not start another search.
        bindUnboundEmitterNode();
        // Nodes after this one in the file are not there yet: one more look at the first step.
        EmitterNodeSearched = false;
    }
}

// Tries once to turn the stored id into a node. EmitterNodeUnbound means the id still waits for
// its node, and EmitterNodeSearched means the present attempt is used up. Calling it repeatedly is
// cheap, as both cases leave before the tree is walked.
void CParticleSystemSceneNode::bindUnboundEmitterNode()
{
    if (!EmitterNodeUnbound || EmitterNodeSearched)
        return;
    // Set before the outcome is known, so a failed search is not repeated over the whole scene on
    // each call.
    EmitterNodeSearched = true;
    // The emitter may no longer be of the animated kind by the time of a later call. The cast then
    // gives null and the tree is not searched.
    auto* animated = dynamic_cast<IParticleAnimatedMeshSceneNodeEmitter*>(Emitter);
    ISceneNode* root = SceneManager ? SceneManager->getRootSceneNode() : nullptr;
    IAnimatedMeshSceneNode* node = animated ? findAnimatedMeshNode(root, EmitterNodeId) : nullptr;
    // A node is looked for just when the cast succeeded, so animated is valid here. On failure
    // EmitterNodeUnbound stays true, which keeps the id available for saving.
    if (node) {
        animated->setAnimatedMeshSceneNode(node);
        EmitterNodeUnbound = false;
    }
}

// Like the other create functions, this hands a new emitter to the caller and does not install it
// in the node. The source node may be null and is borrowed, so it has to outlive the emitter.
IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleAnimatedMeshSceneNodeEmitter(node, useNormalDirection, direction, normalDirectionModifier,
                                                     mbNumber, everyMeshVertex, minParticlesPerSecond,
                                                     maxParticlesPerSecond, minStartColor, maxStartColor,
                                                     lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                                const core::vector3df& direction,
                                                                u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                                const video::SColor& minStartColor,
                                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                                u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                   maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// The normal is the axis along which positions are shifted, and its length counts because it is
// not normalised. The direction is separate: it is the starting velocity.
IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction, minParticlesPerSecond,
                                        maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                        maxAngleDegrees);
}

// The mesh is borrowed and may be null, in which case no particles are placed until one is set.
IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(
    IMesh* mesh, bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
    return new CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier, mbNumber,
                                    everyMeshVertex, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                    maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Returns the general interface, since a point has no shape values to set; IParticleEmitter itself
// reports EPET_POINT as its default type.
IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                               const video::SColor& minStartColor,
                                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                               u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                     maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Radius and thickness are neighbouring floats, so swapping them compiles without complaint.
IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(
    const core::vector3df& center, f32 radius, f32 ringThickness, const core::vector3df& direction,
    u32 minParticlesPerSecond, u32 maxParticlesPerSecond, const video::SColor& minStartColor,
    const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleRingEmitter(center, radius, ringThickness, direction, minParticlesPerSecond,
                                    maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                    maxAngleDegrees);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
    return new CParticleSphereEmitter(center, radius, direction, minParticlesPerSecond, maxParticlesPerSecond,
                                      minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Only the engine's own emitter classes can be copied: the life times and
// the spread are read through their getters.
IParticleEmitter* CParticleSystemSceneNode::copyEmitter(ISceneNode*& nodeCopy)
{
    // The tests are on concrete classes, not on getType, since the getters needed below exist on
    // those classes. A null Emitter fails each cast and reaches the final return.
    if (auto* e = dynamic_cast<CParticleBoxEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createBoxEmitter(e->getBox(), c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife,
                                c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleCylinderEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createCylinderEmitter(e->getCenter(), e->getRadius(), e->getNormal(), e->getLength(),
                                     e->getOutlineOnly(), c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor,
                                     c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleRingEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createRingEmitter(e->getCenter(), e->getRadius(), e->getRingThickness(), c.Direction, c.MinRate,
                                 c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleSphereEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createSphereEmitter(e->getCenter(), e->getRadius(), c.Direction, c.MinRate, c.MaxRate, c.MinColor,
                                   c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticlePointEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createPointEmitter(c.Direction, c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife,
                                  c.MaxAngle);
    }
    // The copy points at the same mesh as the original, so that mesh has to outlive both emitters.
    if (auto* e = dynamic_cast<CParticleMeshEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        return createMeshEmitter(e->getMesh(), e->getUseNormalDirection(), c.Direction,
                                 e->getNormalDirectionModifier(), e->getMBNumber(), e->getEveryMeshVertex(),
                                 c.MinRate, c.MaxRate, c.MinColor, c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    if (auto* e = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(Emitter)) {
        const ParticleEmissionCopy c(*e);
        // The emitter only borrows the node; the caller keeps the copy's reference.
        IAnimatedMeshSceneNode* node = e->getAnimatedMeshSceneNode();
        // The node is cloned so that the copied emitter follows its own node, not the original's.
        // This is the one branch that writes nodeCopy; for other kinds the caller's value stays,
        // so it should be null on entry.
        nodeCopy = node ? node->clone() : nullptr;
        // The cast gives null if there was no node or the clone is of another kind. nodeCopy still
        // holds whatever clone returned, so the caller can release it in either case.
        return createAnimatedMeshSceneNodeEmitter(dynamic_cast<IAnimatedMeshSceneNode*>(nodeCopy), e->getUseNormalDirection(), c.Direction,
                                                  e->getNormalDirectionModifier(), e->getMBNumber(),
                                                  e->getEveryMeshVertex(), c.MinRate, c.MaxRate, c.MinColor,
                                                  c.MaxColor, c.MinLife, c.MaxLife, c.MaxAngle);
    }
    // Reached with no emitter, or with one of a class not listed above.
    return nullptr;
}

} // namespace scene
} // namespace vuz

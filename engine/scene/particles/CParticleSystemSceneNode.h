#pragma once

#include "scene/meshes/CMeshBuffer.h"
#include "scene/particles/IParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

// Emits, moves and draws particles: one emitter makes them, the affectors
// change them every step, and all of them are drawn as camera-facing quads
// of one buffer in one call.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    // 65000 vertices: every quad stays addressable with 16-bit indices.
    static constexpr u32 MAX_PARTICLES = 16250;

    // The rotation is Euler angles in radians.
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                             const core::vector3df& rotation, const core::vector3df& scale);
    ~CParticleSystemSceneNode() override;

    void setParticleSize(const core::dimension2d<f32>& size) override { ParticleSize = size; }
    void setParticlesAreGlobal(bool global) override { ParticlesAreGlobal = global; }
    IParticleEmitter* getEmitter() override { return Emitter; }
    void setEmitter(IParticleEmitter* emitter) override;
    void addAffector(IParticleAffector* affector) override;
    void removeAllAffectors() override;

    IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
        u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                          u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                          const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                          u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
                                                    const core::vector3df& normal, f32 length, bool outlineOnly,
                                                    const core::vector3df& direction, u32 minParticlesPerSecond,
                                                    u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                    const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                    u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                            f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                            u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                            const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                            u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                         s32 maxAngleDegrees) override;
    IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                            const core::vector3df& direction, u32 minParticlesPerSecond,
                                            u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                            const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                            s32 maxAngleDegrees) override;
    IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                                const core::vector3df& direction, u32 minParticlesPerSecond,
                                                u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                u32 lifeTimeMax, s32 maxAngleDegrees) override;

    IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                          bool affectX, bool affectY, bool affectZ) override;
    IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                            u32 timeNeededToFadeOut) override;
    IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
    IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
                                                      const core::vector3df& pivotPoint) override;
    IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                              u32 fadeForTime) override;
    IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) override;

    u32 getNumberOfParticles() const override { return Particles.size(); }
    void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
    void setTransparency(f32 transparency) override { Transparency = transparency; }

    // A mesh emitter's mesh goes by its name in the mesh cache, an
    // animated-mesh emitter's node by its id ("Mesh", "AnimatedMeshNodeId",
    // before the emitter's own attributes).
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Every emitter and affector kind is read back; the affectors are the
    // "Affector" entries after the emitter's attributes.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Registers only while visible and holding particles; the children wait on that too.
    void OnRegisterSceneNode() override;
    // Steps the particles on the engine timer, not on the time given.
    void OnAnimate(u32 timeMs) override;
    // Builds the quads for the active camera; draws them only with user data.
    void render(void* userData) override;

    const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
    video::SMaterial& getMaterial(u32) override { return Buffer->Material; }
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
    // Shares the affectors and copies the emitter; the particles stay behind.
    ISceneNode* clone() override;

    // The quads of the last render: four vertices and six indices a particle.
    const CMeshBuffer<video::S3DVertex>& getQuadBuffer() const { return *Buffer; }
    const SParticle* getParticles() const { return Particles.const_pointer(); }

private:
    void doParticleSystem(u32 now);
    void takeEmittedParticles(u32 now, u32 timeSinceLast);
    void ageParticles(u32 now, u32 timeSinceLast);
    void reallocateBuffers();
    // An emitter of the kind with the node's default values (no mesh, no
    // node), or null for a kind the node does not make.
    IParticleEmitter* createDefaultEmitter(s32 type);
    IParticleAffector* createDefaultAffector(s32 type);
    void serializeEmitterSource(io::IAttributes* out) const;
    // Gives a mesh or animated-mesh emitter just read what it emits from.
    void bindEmitterSource(io::IAttributes* in);
    // An animated-mesh node read after this node is looked for once, at the
    // first step.
    void bindUnboundEmitterNode();
    void readAffectors(io::IAttributes* in, s64 index, io::SAttributeReadWriteOptions* options);
    // A new emitter like the current one, or null when there is none to copy.
    // An animated-mesh emitter gets a copy of its node, handed out in nodeCopy
    // with its one reference.
    IParticleEmitter* copyEmitter(ISceneNode*& nodeCopy);

    core::list<IParticleAffector*> AffectorList;
    IParticleEmitter* Emitter;
    core::array<SParticle> Particles;
    core::dimension2d<f32> ParticleSize;
    // 0: no step has run yet.
    u32 LastEmitTime;
    CMeshBuffer<video::S3DVertex>* Buffer;
    // The node copy a clone's animated-mesh emitter borrows; held here so that
    // it goes with the clone.
    ISceneNode* EmitterNodeCopy;
    E_PARTICLE_BILLBOARD_TYPE BillboardType;
    // A mesh emitter's mesh, by its name in the mesh cache.
    static constexpr const c8* EMITTER_MESH_ATTRIBUTE = "Mesh";

    // The id of the node a read animated-mesh emitter is to follow while it
    // has not been found; kept for saving.
    s32 EmitterNodeId;
    bool EmitterNodeUnbound;
    bool EmitterNodeSearched;
    bool ParticlesAreGlobal;
    f32 Transparency;
};

} // namespace scene
} // namespace vuz

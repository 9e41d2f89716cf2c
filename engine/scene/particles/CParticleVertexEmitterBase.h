#pragma once

#include "core/os.h"
#include "scene/NodeAttributeReader.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/particles/CParticleEmitterBase.h"

namespace vuz {
namespace scene {

// The emission rule with particles placed on a mesh's vertices: every vertex
// of every buffer, or one random vertex per particle, optionally flying
// along the vertex normal. TInterface is the mesh or animated-mesh emitter's
// interface; the emitter picks the mesh for each call.
template <class TInterface>
class CParticleVertexEmitterBase : public CParticleEmitterBase<TInterface>
{
public:
    void setUseNormalDirection(bool useNormalDirection) override { UseNormalDirection = useNormalDirection; }
    void setNormalDirectionModifier(f32 normalDirectionModifier) override
    {
        NormalDirectionModifier = normalDirectionModifier;
    }
    void setEveryMeshVertex(bool everyMeshVertex) override { EveryMeshVertex = everyMeshVertex; }

    bool isUsingNormalDirection() const override { return UseNormalDirection; }
    f32 getNormalDirectionModifier() const override { return NormalDirectionModifier; }
    bool getEveryMeshVertex() const override { return EveryMeshVertex; }

    virtual bool getUseNormalDirection() const { return UseNormalDirection; }
    virtual s32 getMBNumber() const { return MBNumber; }

    // "UseNormalDirection", "NormalDirectionModifier", "MBNumber" and
    // "EveryMeshVertex", then the rule's attributes; where the vertices come
    // from is the node's to save.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const override
    {
        out->addBool("UseNormalDirection", UseNormalDirection, false);
        out->addFloat("NormalDirectionModifier", NormalDirectionModifier, false);
        out->addInt("MBNumber", MBNumber, false);
        out->addBool("EveryMeshVertex", EveryMeshVertex, false);
        Rule::serializeRule(out);
    }
    // By name; a missing or unusable value keeps the emitter's own.
    s32 deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*) override
    {
        const NodeAttributeReader read(in);
        read.readBool("UseNormalDirection", UseNormalDirection);
        read.readFloat("NormalDirectionModifier", NormalDirectionModifier);
        read.readInt("MBNumber", MBNumber);
        read.readBool("EveryMeshVertex", EveryMeshVertex);
        return Rule::deserializeRule(in);
    }
    using IParticleEmitter::deserializeAttributes;

protected:
    typedef CParticleEmitterBase<TInterface> Rule;

    CParticleVertexEmitterBase(bool useNormalDirection, const core::vector3df& direction,
                               f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                               const video::SColor& minStartColor, const video::SColor& maxStartColor,
                               u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
        : Rule(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin,
               lifeTimeMax, maxAngleDegrees),
          MBCount(0), MBNumber(mbNumber), EveryMeshVertex(everyMeshVertex), UseNormalDirection(useNormalDirection),
          NormalDirectionModifier(normalDirectionModifier)
    {
    }

    // One emission from the vertices of mesh, which may be null: the rule's
    // time and rate still run, and nothing is placed.
    s32 emitFromMesh(const IMesh* mesh, u32 now, u32 timeSinceLastCall, SParticle*& outArray)
    {
        const s32 amount = particle_emission::particlesDue(Rule::Time, timeSinceLastCall, Rule::MinParticlesPerSecond,
                                                           Rule::MaxParticlesPerSecond);
        if (amount < 0)
            return 0;
        Rule::Particles.set_used(0);
        for (s32 i = 0; mesh && i < amount; ++i) {
            if (EveryMeshVertex)
                emitFromEveryVertex(*mesh, now);
            else
                emitFromRandomVertex(*mesh, now);
        }
        outArray = Rule::Particles.pointer();
        return static_cast<s32>(Rule::Particles.size());
    }

    // Counted when the mesh is bound, not refreshed afterwards.
    u32 MBCount;
    // Negative: a random buffer for each particle.
    s32 MBNumber;
    bool EveryMeshVertex;
    bool UseNormalDirection;
    // The normal is divided by it.
    f32 NormalDirectionModifier;

private:
    void emitFromEveryVertex(const IMesh& mesh, u32 now)
    {
        for (u32 b = 0; b < mesh.getMeshBufferCount(); ++b) {
            const IMeshBuffer* buffer = mesh.getMeshBuffer(b);
            if (!buffer)
                continue;
            for (u32 v = 0; v < buffer->getVertexCount(); ++v)
                emitAtVertex(*buffer, v, now);
        }
    }

    // A buffer the mesh of this frame lacks, or one without vertices, gives
    // nothing for this particle.
    void emitFromRandomVertex(const IMesh& mesh, u32 now)
    {
        u32 b;
        if (MBNumber >= 0)
            b = static_cast<u32>(MBNumber);
        else if (MBCount == 0)
            return;
        else
            b = static_cast<u32>(os::Randomizer::rand()) % MBCount;
        if (b >= mesh.getMeshBufferCount())
            return;
        const IMeshBuffer* buffer = mesh.getMeshBuffer(b);
        if (!buffer || buffer->getVertexCount() == 0)
            return;
        emitAtVertex(*buffer, static_cast<u32>(os::Randomizer::rand()) % buffer->getVertexCount(), now);
    }

    // Component-array buffers have no addressable positions: their vertices
    // place nothing.
    void emitAtVertex(const IMeshBuffer& buffer, u32 v, u32 now)
    {
        const core::vector3df* position = buffer.getPosition(v);
        if (!position)
            return;
        SParticle p;
        p.position = *position;
        // A single vertex with a spread turns the direction, not the normal.
        core::vector3df velocity = Rule::Direction;
        if (UseNormalDirection && (EveryMeshVertex || Rule::MaxAngleDegrees == 0)) {
            const core::vector3df* normal = buffer.getNormal(v);
            if (normal)
                velocity = *normal * (1.0f / NormalDirectionModifier);
        }
        Rule::completeParticle(p, now, velocity);
        Rule::Particles.push_back(p);
    }
};

} // namespace scene
} // namespace vuz

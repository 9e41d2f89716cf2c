/*
 * Gives emitters a common rule for when particles are born and what they start with. An emitter's
 * emitt passes emitPlaced a callable for positions; emitPlaced asks particlesDue for an amount,
 * fills Particles through completeParticle and hands out a pointer into that array. An emitter
 * with storage of its own can use particlesDue and completeParticle directly. The constructor and
 * setters store values as given, while deserializeRule also repairs them. A batch lasts only until
 * the next emission, which refills the same array.
 */
#pragma once

#include "core/vuzArray.h"
#include "io/IAttributes.h"
#include "scene/particles/IParticleEmitter.h"
#include "scene/particles/ParticleEmission.h"

namespace vuz {
namespace scene {

// The emission rule every emitter shares: rate, direction spread, life and
// start colour. TInterface is the emitter's interface; the emitter adds
// where a new particle is placed.
template <class TInterface>
class CParticleEmitterBase : public TInterface
{
public:
    void setDirection(const core::vector3df& newDirection) override { Direction = newDirection; }
    void setMinParticlesPerSecond(u32 minPPS) override { MinParticlesPerSecond = minPPS; }
    void setMaxParticlesPerSecond(u32 maxPPS) override { MaxParticlesPerSecond = maxPPS; }
    void setMinStartColor(const video::SColor& color) override { MinStartColor = color; }
    void setMaxStartColor(const video::SColor& color) override { MaxStartColor = color; }

    const core::vector3df& getDirection() const override { return Direction; }
    u32 getMinParticlesPerSecond() const override { return MinParticlesPerSecond; }
    u32 getMaxParticlesPerSecond() const override { return MaxParticlesPerSecond; }
    const video::SColor& getMinStartColor() const override { return MinStartColor; }
    const video::SColor& getMaxStartColor() const override { return MaxStartColor; }

    virtual u32 getMinLifeTime() const { return MinLifeTime; }
    virtual u32 getMaxLifeTime() const { return MaxLifeTime; }
    virtual s32 getMaxAngleDegrees() const { return MaxAngleDegrees; }

protected:
    CParticleEmitterBase(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                         const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
                         u32 lifeTimeMax, s32 maxAngleDegrees)
        : Direction(direction), MinParticlesPerSecond(minParticlesPerSecond),
          MaxParticlesPerSecond(maxParticlesPerSecond), MinStartColor(minStartColor), MaxStartColor(maxStartColor),
          MinLifeTime(lifeTimeMin), MaxLifeTime(lifeTimeMax), Time(0), MaxAngleDegrees(maxAngleDegrees)
    {
        Particles.set_granularity(1);
    }

    // Everything but the position, in the rule's order of random draws:
    // the spread of velocity, the life, the colour.
    void completeParticle(SParticle& p, u32 now, const core::vector3df& velocity) const
    {
        p.velocity = velocity;
        particle_emission::spread(p.velocity, MaxAngleDegrees);
        p.endTime = particle_emission::drawEndTime(now, MinLifeTime, MaxLifeTime);
        p.color = particle_emission::drawStartColor(MinStartColor, MaxStartColor);
        p.startColor = p.color;
        // The size affector compares this with its own time to recognise a newborn particle, so it
        // must be exactly the emission time.
        p.startTime = now;
        // Copied after the spread, so that the gravity affector blends from the direction this
        // particle really got, not from the shared one.
        p.startVelocity = p.velocity;
        p.size = 0.0f;
        p.sizeVariation = 0.0f;
        p.spinAngle = 0.0f;
        p.spinVariation = 0.0f;
    }

    // The emission rule with place() giving each new particle's position.
    template <class Place>
    s32 emitPlaced(u32 now, u32 timeSinceLastCall, SParticle*& outArray, Place place)
    {
        // Time carries the waiting time from call to call, so each emitter needs its own.
        const s32 amount = particle_emission::particlesDue(Time, timeSinceLastCall, MinParticlesPerSecond,
                                                           MaxParticlesPerSecond);
        // A negative amount means no emission is due, and outArray stays untouched: callers must
        // go by the returned count. An amount of 0 carries on and returns 0 with outArray set.
        if (amount < 0)
            return 0;
        // Ends the life of the batch handed out before; its pointer must no longer be used.
        Particles.set_used(0);
        for (s32 i = 0; i < amount; ++i) {
            SParticle p;
            // Position draws come before those of completeParticle. Swapping the two calls would
            // give different particles for the same random sequence.
            p.position = place();
            completeParticle(p, now, Direction);
            Particles.push_back(p);
        }
        // Taken after the last push_back, because growing the array can move its storage.
        outArray = Particles.pointer();
        return static_cast<s32>(Particles.size());
    }

    // "Direction" to "MaxAngleDegrees".
    void serializeRule(io::IAttributes* out) const
    {
        out->addVector3d("Direction", Direction, false);
        out->addInt("MinParticlesPerSecond", static_cast<s32>(MinParticlesPerSecond), false);
        out->addInt("MaxParticlesPerSecond", static_cast<s32>(MaxParticlesPerSecond), false);
        out->addColor("MinStartColor", MinStartColor, false);
        out->addColor("MaxStartColor", MaxStartColor, false);
        // Lives are unsigned but stored as signed: 4294967295 goes out as -1, and the cast in
        // deserializeRule turns -1 back into 4294967295.
        out->addInt("MinLifeTime", static_cast<s32>(MinLifeTime), false);
        out->addInt("MaxLifeTime", static_cast<s32>(MaxLifeTime), false);
        out->addInt("MaxAngleDegrees", MaxAngleDegrees, false);
    }

    // Reads what serializeRule writes, by name, and repairs it: a zero
    // direction points up, rates within 1 to 200 with the minimum not above
    // the maximum, the maximum life not below the minimum. The index of
    // "MaxAngleDegrees", -1 without it.
    s32 deserializeRule(io::IAttributes* in)
    {
        Direction = in->getAttributeAsVector3d("Direction");
        // Only an exactly zero vector is replaced. Direction serves as the velocity before the
        // spread, so the short substitute gives a slow rise.
        if (Direction.getLength() == 0.0f)
            Direction.set(0.0f, 0.01f, 0.0f);

        // A negative stored rate becomes a huge unsigned one, which the limits below bring back
        // into range: -1 as the maximum ends as 200.
        MinParticlesPerSecond = static_cast<u32>(in->getAttributeAsInt("MinParticlesPerSecond"));
        MaxParticlesPerSecond = static_cast<u32>(in->getAttributeAsInt("MaxParticlesPerSecond"));
        if (MinParticlesPerSecond == 0)
            MinParticlesPerSecond = 1;
        if (MaxParticlesPerSecond == 0)
            MaxParticlesPerSecond = 1;
        if (MaxParticlesPerSecond >= MAX_LOADED_PARTICLES_PER_SECOND)
            MaxParticlesPerSecond = MAX_LOADED_PARTICLES_PER_SECOND;
        // Must follow the cap on the maximum: 300 and 500 become 200 and 200. With 80 and 20 the
        // minimum drops to 20.
        if (MinParticlesPerSecond > MaxParticlesPerSecond)
            MinParticlesPerSecond = MaxParticlesPerSecond;

        MinStartColor = in->getAttributeAsColor("MinStartColor");
        MaxStartColor = in->getAttributeAsColor("MaxStartColor");

        MinLifeTime = static_cast<u32>(in->getAttributeAsInt("MinLifeTime"));
        MaxLifeTime = static_cast<u32>(in->getAttributeAsInt("MaxLifeTime"));
        MaxAngleDegrees = in->getAttributeAsInt("MaxAngleDegrees");
        // Here the minimum wins, unlike with the rates: lives of 4000 and 2000 both end as 4000.
        if (MaxLifeTime < MinLifeTime)
            MaxLifeTime = MinLifeTime;

        return in->findAttribute("MaxAngleDegrees");
    }

    // Limits loaded rates only; the constructor and the setter accept higher ones.
    static constexpr u32 MAX_LOADED_PARTICLES_PER_SECOND = 200;

    // Reused by every emission: emptied, never shrunk.
    core::array<SParticle> Particles;
    core::vector3df Direction;
    u32 MinParticlesPerSecond;
    u32 MaxParticlesPerSecond;
    video::SColor MinStartColor;
    video::SColor MaxStartColor;
    u32 MinLifeTime;
    u32 MaxLifeTime;
    // Milliseconds since the last emission.
    u32 Time;
    s32 MaxAngleDegrees;
};

} // namespace scene
} // namespace vuz

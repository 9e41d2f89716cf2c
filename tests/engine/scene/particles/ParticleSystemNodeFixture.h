/*
 * Gives particle tests full control over what a node receives and when. A test fills the emitter's
 * Next, calls step with a time in milliseconds, then reads the node's particles and the emitter's
 * Calls. Emitter, manager and driver are reference counted, and the destructor drops the
 * references the fixture got from new. Timer and randomizer are reached through static calls, so
 * the constructor puts both back to a known start for each test.
 */
#pragma once

// A particle node on a recording manager and driver, stepped on a driven
// engine timer, with an emitter that hands out exactly what a test gives it.

#include "DrivenClock.h"
#include "engine/scene/RecordingSceneManager.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/particles/CParticleSystemSceneNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace test {

class ScriptedParticleEmitter : public vuz::scene::IParticleEmitter
{
public:
    // Each queued particle goes out once: Next is copied to Handed and emptied, so a later call
    // returns 0 until the test queues more. The pointer handed out leads into Handed's storage and
    // holds only until the following call replaces it. With nothing queued, outArray stays as the
    // caller set it.
    vuz::s32 emitt(vuz::u32 now, vuz::u32 timeSinceLastCall, vuz::scene::SParticle*& outArray) override
    {
        Calls.push_back({now, timeSinceLastCall});
        Handed = Next;
        Next.clear();
        if (!Handed.empty())
            outArray = Handed.data();
        return static_cast<vuz::s32>(Handed.size());
    }
    void setDirection(const vuz::core::vector3df& d) override { Direction = d; }
    void setMinParticlesPerSecond(vuz::u32 n) override { MinRate = n; }
    void setMaxParticlesPerSecond(vuz::u32 n) override { MaxRate = n; }
    void setMinStartColor(const vuz::video::SColor& c) override { MinColor = c; }
    void setMaxStartColor(const vuz::video::SColor& c) override { MaxColor = c; }
    const vuz::core::vector3df& getDirection() const override { return Direction; }
    vuz::u32 getMinParticlesPerSecond() const override { return MinRate; }
    vuz::u32 getMaxParticlesPerSecond() const override { return MaxRate; }
    const vuz::video::SColor& getMinStartColor() const override { return MinColor; }
    const vuz::video::SColor& getMaxStartColor() const override { return MaxColor; }

    struct Call
    {
        vuz::u32 now;
        vuz::u32 since;
    };
    std::vector<Call> Calls;
    // Handed out by the next emitt.
    std::vector<vuz::scene::SParticle> Next;
    std::vector<vuz::scene::SParticle> Handed;
    vuz::core::vector3df Direction;
    vuz::u32 MinRate = 1;
    vuz::u32 MaxRate = 10;
    vuz::video::SColor MinColor;
    vuz::video::SColor MaxColor;
};

inline vuz::scene::SParticle makeParticle(const vuz::core::vector3df& position, const vuz::core::vector3df& velocity,
                                          vuz::u32 startTime, vuz::u32 endTime,
                                          vuz::video::SColor color = vuz::video::SColor(0xff808080))
{
    vuz::scene::SParticle p = {};
    p.position = position;
    // Both velocities start equal; a test that needs them to differ overwrites one afterwards.
    p.velocity = p.startVelocity = velocity;
    p.startTime = startTime;
    p.endTime = endTime;
    p.color = p.startColor = color;
    return p;
}

class ParticleNodeFixture : public testing::Test
{
protected:
    ParticleNodeFixture()
    {
        vuz::os::Randomizer::reset();
        vuz::os::Timer::setTime(0);
        Node = Scene->addParticleSystemSceneNode(false);
        Particles = static_cast<vuz::scene::CParticleSystemSceneNode*>(Node);
        Node->setEmitter(Emitter);
    }
    // The manager was built on the driver, so it is dropped first. Setting the timer to zero
    // leaves no time behind for the next test.
    ~ParticleNodeFixture() override
    {
        Emitter->drop();
        Manager->drop();
        Driver->drop();
        vuz::os::Timer::setTime(0);
    }

    // One animate walk with the engine timer at now.
    void step(vuz::u32 now)
    {
        vuz::os::Timer::setTime(now);
        Node->OnAnimate(now);
    }

    vuz::scene::ICameraSceneNode* look(const vuz::core::vector3df& from, const vuz::core::vector3df& at)
    {
        vuz::scene::ICameraSceneNode* camera = Scene->addCameraSceneNode(nullptr, from, at);
        camera->updateAbsolutePosition(false);
        // Registration is where the camera builds its view matrix.
        camera->OnRegisterSceneNode();
        return camera;
    }

    DrivenClock Clock{1000};
    // Members initialise in declaration order, and the manager takes the driver, so Driver has to
    // stay above Manager and Manager above Scene.
    RecordingVideoDriver* Driver = new RecordingVideoDriver();
    RecordingSceneManager* Manager = new RecordingSceneManager(Driver);
    vuz::scene::ISceneManager* Scene = Manager;
    ScriptedParticleEmitter* Emitter = new ScriptedParticleEmitter();
    vuz::scene::IParticleSystemSceneNode* Node = nullptr;
    vuz::scene::CParticleSystemSceneNode* Particles = nullptr;
};

} // namespace test

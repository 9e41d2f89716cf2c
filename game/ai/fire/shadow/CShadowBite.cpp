/*
 * Drives the shadow's attack on the hero that the lurking state stored in m_boundActor. Enter
 * starts the first lunge, then each Update steers, plays the sounds tied to animation steps and
 * runs the base update. A new lunge restarts the clock, which puts off both the next lunge and the
 * return to lurking.
 */
#include "ai/fire/shadow/CShadowBite.h"

#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/shadow/CShadowInit.h"
#include "common/sound/CSoundManager.h"

namespace {

void PlayBiteSound(const char* name)
{
    CSoundManager::GetSingleton()->PlaySound(name, 0, true);
}

} // namespace

bool CShadowBite::Init()
{
    m_checkFuncs.push_back(ChangeToInit);
    return true;
}

void CShadowBite::Enter(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    shadow->SetAnimation(CShadow::ANIM_BITE, -1, true);
    CActor* hero = shadow->m_boundActor;
    // The first lunge aims straight at the point, dead band or not.
    if (hero)
        shadow->StartLunge(vuz::core::vector2df(hero->m_pos.X - shadow->m_pos.X,
                                                hero->m_pos.Y - CShadow::TARGET_RISE - shadow->m_pos.Y));
}

void CShadowBite::Exit(CStateMachine* machine)
{
    // The next bite then compares its steps from 0, not from the step this one ended on.
    CShadow::CastPointer(machine)->m_lastFrame = 0;
}

void CShadowBite::Update(CStateMachine* machine)
{
    Steer(machine);
    PlayFrameSounds(machine);
    CActorState::Update(machine);
}

void CShadowBite::Steer(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    CActor* hero = shadow->m_boundActor;
    if (!hero)
        return;
    const vuz::core::vector2df e = shadow->TargetOffset(hero);
    // The stored direction is flattened like the offset, or its old vertical part would go on
    // pushing the shadow up or down.
    if (shadow->IsInDeadBand(hero))
        shadow->m_lungeDir.Y = 0.0f;
    // Moving away from its point after the pause: it turns for a new lunge.
    if (e.dotProduct(shadow->m_v) < 0.0f && shadow->IsTimeOut()) {
        // The old speed is dropped so that the new lunge need not brake against it first.
        shadow->SetV(0.0f, 0.0f);
        shadow->StartLunge(e);
        return;
    }
    // Points the push back at the target: with offset (-50, 0) and direction (200, 0) the product
    // is -10000, so the direction becomes (-200, 0). A product of 0 flips it too.
    if (shadow->TargetOffset(hero).dotProduct(shadow->m_lungeDir) <= 0.0f)
        shadow->m_lungeDir = -shadow->m_lungeDir;
    if (shadow->IsCollisionWithHero(hero)) {
        // Repeats on every update in which the boxes touch.
        shadow->BiteHero(hero);
        shadow->SetA(shadow->m_lungeDir * CShadow::LUNGE_ACCELERATION);
    } else {
        vuz::core::vector2df dir = shadow->m_lungeDir;
        // Normalizing a copy leaves m_lungeDir its length, which the touching branch multiplies.
        shadow->SetA(dir.normalize() * CShadow::STEER_ACCELERATION);
    }
    // Has to come last, since at the cap it clears the acceleration set above.
    shadow->CapSpeed();
}

void CShadowBite::PlayFrameSounds(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    const int frame = shadow->m_curAFrame;
    // Needing the previous step as well makes a sound play once, however many updates the step
    // lasts. If an update jumps over the step before it, the sound is left out.
    if (frame == CShadow::GROWL_FRAME && shadow->m_lastFrame == CShadow::GROWL_FRAME - 1)
        PlayBiteSound(CShadow::GROWL_SOUND);
    else if (frame == CShadow::CRUNCH_FRAME && shadow->m_lastFrame == CShadow::CRUNCH_FRAME - 1)
        PlayBiteSound(CShadow::CRUNCH_SOUND);
    shadow->m_lastFrame = frame;
}

CState* CShadowBite::ChangeToInit(CStateMachine* machine)
{
    CShadow* shadow = CShadow::CastPointer(machine);
    if (shadow->IsTimeOut() && shadow->IsCollisionWithHero(shadow->m_boundActor))
        return CShadowInit::GetSingletonPtr();
    return nullptr;
}

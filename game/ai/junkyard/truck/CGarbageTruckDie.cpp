/*
 * Plays out the truck's destruction. Enter starts the wreck animation, sets off the first blast
 * and zeroes the boss's m_stateTime. Update then adds up frame time there to space the later
 * blasts, hides the boss once the animation has ended, and takes it out of play when the minimum
 * time has passed as well. Exit grants the achievement. Effects, sound, caption and achievement
 * are each skipped when the object that provides them is null.
 */
#include "ai/junkyard/truck/CGarbageTruckDie.h"

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/CShootEffect.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

namespace {

CEffect* LevelEffect(CEffect::TQ_EFFECT_TYPE type)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    return effects ? effects->GetEffect(type) : nullptr;
}

} // namespace

// Scatters the sparks around the boss's position, mostly above it since y grows downwards: with
// the boss at y 400, a dy of -100 puts them at 300. The crash sound does not depend on the sparks
// and plays even without a shoot effect.
void CGarbageTruckDie::Explode(CGarbageTruckBoss* boss)
{
    // The x offset is drawn first.
    const int dx = Math::Rand(-50, 50, 0);
    const int dy = Math::Rand(-100, 20, 0);
    if (CShootEffect* sparks = dynamic_cast<CShootEffect*>(LevelEffect(CEffect::TQ_EFFECT_SHOOT)))
        sparks->Play(0, vuz::core::vector2df(boss->m_pos.X + static_cast<float>(dx), boss->m_pos.Y + static_cast<float>(dy)),
                     0);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/CRASH2", 0, true);
}

void CGarbageTruckDie::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->SetAnimation(CGarbageTruckBoss::ANIM_WRECK, 1, true);
    Explode(boss);
    boss->m_stateTime = 0;
}

void CGarbageTruckDie::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    boss->SetV(0.0f, 0.0f);
    boss->FaceHero();
    const unsigned before = boss->m_stateTime;
    boss->m_stateTime += static_cast<unsigned>(CGarbageTruckBoss::FrameInterval());
    // The quotients differ only on an update that crosses a multiple of the interval: going from
    // 290 to 306 ms turns 0 into 1 and sets off one blast. A long frame that crosses two multiples
    // still gives one.
    if (boss->m_stateTime / EXPLOSION_INTERVAL > before / EXPLOSION_INTERVAL)
        Explode(boss);
    if (boss->HasEnded()) {
        boss->m_visible = false;
        // A short animation leaves the boss hidden but still in the fight, with blasts going on,
        // until the time is over 1000 ms.
        if (boss->m_stateTime > WRECK_TIME) {
            for (unsigned i = 0; i < boss->m_bandTriggers.size(); ++i)
                if (boss->m_bandTriggers[i])
                    boss->m_bandTriggers[i]->SetActive(false);
            // CheckInActivate of the boss returns this flag.
            boss->m_bRemoved = true;
            boss->m_playing = false;
            if (CEffect* die = LevelEffect(CEffect::TQ_EFFECT_DIE))
                die->Play(boss->m_pos.X, boss->m_pos.Y, 0.0f, 0);
            if (IActorLevel* level = IActorLevel::Current())
                level->SetTextEffect(TEXT_EFFECT);
        }
    }
    CActorState::Update(machine);
}

void CGarbageTruckDie::Exit(CStateMachine*)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->GrantAchievement(0, ACHIEVEMENT);
}

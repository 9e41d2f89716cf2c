/*
 * Handles a hit on the boss from recoil to recovery or death. Enter picks the target, takes off
 * the damage and resets the clock. Update then fires on a timer while the chicken lives, or plays
 * out its death. ChangeToFall leads back to pursuit once the animation ends. The clock and the
 * target are kept on the chicken, and m_clock times the shots or the death, depending on IsDead.
 */
#include "ai/lab/chicken/CFlyChickenHurtState.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWormBase.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/chicken/CFlyChickenInitState.h"
#include "utility/Math.h"

#include <algorithm>

namespace {

// One of the two crashes, by chance; started again over itself.
void PlayCrash(CFlyChicken* chicken)
{
    chicken->playSound(Math::Rand(1) == 1 ? "SFX/CRASH1" : "SFX/CRASH2", false, true, false, 0);
}

// The target runs low on gun rounds; a target that is no hero has none.
bool TargetRunsLow(const CActor* target)
{
    // The cast gives null for a missing target too, so Fire needs no check of its own.
    const CWormBase* hero = dynamic_cast<const CWormBase*>(target);
    return hero && hero->m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] <= CFlyChicken::LOW_ROUNDS;
}

void Fire(CFlyChicken* chicken)
{
    // The refill takes the place of a shot. While one is still waiting to be taken, the chicken
    // shoots as usual.
    if (TargetRunsLow(chicken->m_boundActor) && !chicken->IsGunBonusActive()) {
        const float side = chicken->IsFace2Right() ? CFlyChicken::DROP_OFFSET_X : -CFlyChicken::DROP_OFFSET_X;
        chicken->ActivateGunBonus(chicken->m_pos.X + side, chicken->m_pos.Y + CFlyChicken::DROP_OFFSET_Y);
        return;
    }
    chicken->ShootWeapon(chicken->IsLow() ? CFlyChicken::CHICKEN_MISSILE : CFlyChicken::CHICKEN_BOMB);
}

void UpdateDying(CFlyChicken* chicken, CStateMachine* machine, CActorState& state)
{
    const unsigned before = chicken->m_clock;
    chicken->m_clock += CFlyChicken::FrameMs();
    // True when the clock passes a multiple of 300 ms: from 290 to 306 the quotient goes from 0 to
    // 1 and a crash plays.
    if (chicken->m_clock / CFlyChicken::CRASH_SOUND_TIME != before / CFlyChicken::CRASH_SOUND_TIME)
        PlayCrash(chicken);
    // Once: the level takes it out of play in this frame's deactivation pass.
    if (!chicken->m_bRemoved && chicken->AnimEnded(CFlyChicken::ANIM_HURT) &&
        chicken->m_clock > CFlyChicken::DEATH_TIME) {
        // Also the guard that keeps the achievement from being saved again in later frames.
        chicken->m_bRemoved = true;
        if (IActorLevel* level = IActorLevel::Current())
            level->SaveGameAchievement(0, CFlyChicken::ACHIEVEMENT, level->GetCurLevelId() + 1, -1, true, false);
    }
    // Named with its class to reach the base step; a plain virtual call would enter this state's
    // Update again and never end.
    state.CActorState::Update(machine);
}

} // namespace

bool CFlyChickenHurtState::Init()
{
    m_checkFuncs = {ChangeToFall};
    return true;
}

void CFlyChickenHurtState::Enter(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    chicken->SetAnimation(CFlyChicken::ANIM_HURT, 1, true);
    const AttackerInfo hit = chicken->GetAttackerInfo(0);
    chicken->SetPosition(chicken->m_pos.X, chicken->m_pos.Y - CFlyChicken::RECOIL, 0.0f);

    IActorLevel* level = IActorLevel::Current();
    // A worm that hits it becomes the target; after any other hit, the nearest hero does.
    if (hit.attacker && hit.attacker->GetType() == TQ_MESSAGE_TAG_WORM)
        chicken->m_boundActor = hit.attacker;
    else
        chicken->m_boundActor = level ? level->GetNearestMainPlayer(chicken, NEAR_ORIENTATION_XY) : nullptr;

    // Read before the damage, so the foreground changes only on the hit that crosses the limit.
    // With a maximum of 500, a hit from 210 to 190 does it and one from 190 to 150 does not.
    const bool wasHigh = !chicken->IsLow();
    chicken->DecreaseHP(std::max(0, hit.damage));
    if (chicken->IsDead()) {
        // The fall plays twice.
        chicken->SetAnimation(CFlyChicken::ANIM_HURT, 1, false);
        PlayCrash(chicken);
    }
    if (wasHigh && chicken->IsLow() && level)
        level->PlayForeground(false);

    chicken->m_clock = 0;
    // Exit turns it back, so the facing is reversed only during this state, and Fire picks the
    // refill's side from the reversed facing.
    chicken->SetFace2(!chicken->IsFace2Right());
    chicken->playSound("SFX/CRASH3", true, false, false, 0);
    chicken->playSound("SFX/CHICKEN2", true, false, false, 0);
}

void CFlyChickenHurtState::Update(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    if (chicken->IsDead()) {
        UpdateDying(chicken, machine, *this);
        return;
    }
    // Alive it hangs where it recoiled: no motion step.
    if (chicken->m_clock < CFlyChicken::SHOT_TIME) {
        chicken->m_clock += CFlyChicken::FrameMs();
        return;
    }
    // With 16 ms frames the clock reaches 160 after ten updates and the eleventh fires, so the
    // shots are 176 ms apart.
    Fire(chicken);
    chicken->m_clock = 0;
}

void CFlyChickenHurtState::Exit(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    chicken->SetFace2(!chicken->IsFace2Right());
}

CState* CFlyChickenHurtState::ChangeToFall(CStateMachine* machine)
{
    CFlyChicken* chicken = CFlyChicken::CastPointer(machine);
    // A dead chicken stays in this state, where UpdateDying marks it as removed.
    return chicken->HasEnded() && !chicken->IsDead() ? CFlyChickenInitState::GetSingletonPtr() : nullptr;
}

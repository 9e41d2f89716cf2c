/*
 * Carries out one lunge: Enter plays the animation once and sets a course toward the hero nearest
 * at that moment, and nothing here corrects it later. Update attacks along the way, and the checks
 * end the state when the animation is over or a hit kills.
 */
#include "ai/lab/organ/CGreenOrganWormStateOrganAttack.h"

#include "ai/framework/IActorLevel.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"

bool CGreenOrganWormStateOrganAttack::Init()
{
    // A hit in the frame the lunge ends is lost: Normal is asked first.
    m_checkFuncs = {Change_Normal, Change_Dead};
    return true;
}

bool CGreenOrganWormStateOrganAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CGreenOrganWormStateOrganAttack::Enter(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    organ->SetAnimation(CGreenOrganWorm::ANIM_LUNGE, 1, true);
    const IActorLevel* level = IActorLevel::Current();
    // Without a hero to aim at it keeps its course.
    if (const CActor* hero = level ? level->GetNearestMainPlayer(organ, NEAR_ORIENTATION_XY) : nullptr) {
        // Only the signs depend on the hero, so the slant is the same at whatever distance. Equal
        // counts as not less: with both at X 300 it goes left, with both at Y 200 it goes up.
        const float vx = organ->m_pos.X < hero->m_pos.X ? CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX
                                                        : -CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX;
        const float vy = organ->m_pos.Y < hero->m_pos.Y ? CGreenOrganWorm::GREEN_ORGAN_ATTACK_VY
                                                        : -CGreenOrganWorm::GREEN_ORGAN_ATTACK_VY;
        organ->SetFace2(vx > 0.0f);
        organ->SetV(vx, vy);
    }
    organ->playSound("SFX/FART4", true, false, false, 0);
}

void CGreenOrganWormStateOrganAttack::Update(CStateMachine* machine)
{
    CGreenOrganWorm::CastPointer(machine)->TryToAttack();
    CActorState::Update(machine);
}

// Going back through the normal state's Enter stops the organ and zeroes its clock, so the next
// lunge is a full wait away.
CState* CGreenOrganWormStateOrganAttack::Change_Normal(CStateMachine* machine)
{
    const CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    return organ->m_curAnim == CGreenOrganWorm::ANIM_LUNGE && organ->HasEnded()
               ? CGreenOrganWormStateNormal::GetSingletonPtr()
               : nullptr;
}

CState* CGreenOrganWormStateOrganAttack::Change_Dead(CStateMachine* machine)
{
    return CGreenOrganWorm::CastPointer(machine)->CheckAttack();
}

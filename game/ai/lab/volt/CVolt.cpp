/*
 * Hurts heroes who touch a live volt, with the animation as the on/off switch: Update attacks only
 * under ANIM_LIVE. TryToAttack takes each hero's reachable box from ExposedPart and adds a hit
 * where it overlaps the attack box.
 */
#include "ai/lab/volt/CVolt.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"

namespace {

// The part of the hero a live volt reaches; false when none is exposed (he
// is in the air).
bool ExposedPart(CActor* hero, vuz::core::rect<int>& part)
{
    const IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    if (!player)
        return false;
    part = hero->GetActorColBoxInWorld();
    int& top = part.UpperLeftCorner.Y;
    int& bottom = part.LowerRightCorner.Y;
    if (player->IsStandingOnGround()) {
        // Y grows downwards, so moving the top edge to the middle leaves the lower half: 100 to
        // 180 becomes 140 to 180.
        top = top + (bottom - top) / 2;
        return true;
    }
    if (player->IsHanging()) {
        // A box from 100 to 190 has thirds of 30 and shrinks to 130 to 160.
        const float third = static_cast<float>(bottom - top) / 3.0f;
        const int from = static_cast<int>(static_cast<float>(top) + third);
        const int to = static_cast<int>(static_cast<float>(bottom) - third);
        top = from;
        bottom = to;
        return true;
    }
    return false;
}

} // namespace

CVolt::CVolt()
{
    m_classId = CLASS_ID;
    CVolt::Init();
}

bool CVolt::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ELECTRIC;
    m_autoAimMask = 0;
    return true;
}

void CVolt::Update()
{
    if (m_curAnim == ANIM_LIVE)
        TryToAttack();
    CActor::Update();
}

void CVolt::Activate()
{
    CActor::Activate();
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CVolt::SetStimulateState(bool live)
{
    // The spawn animation keeps the setting across reactivation.
    m_spawnAnim = live ? ANIM_LIVE : ANIM_OFF;
    // The switch also takes effect at once, not just at the next activation.
    SetAnimation(m_spawnAnim, LOOP_FOREVER, true);
}

void CVolt::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> attack = GetAttackBoxInWorld();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        vuz::core::rect<int> part;
        if (!hero || !ExposedPart(hero, part) || !attack.isRectCollided(part))
            continue;
        // This cast cannot give null: ExposedPart has already returned false for an actor that is
        // no IMainPlayer.
        const int damage = dynamic_cast<IMainPlayer*>(hero)->GetDamageFrom(ACTOR_ATTACK_ELECTRIC);
        hero->AddAttacker(this, damage, ACTOR_ATTACK_ELECTRIC);
    }
}

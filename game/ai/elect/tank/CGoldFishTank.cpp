/*
 * Takes a glass tank from whole to broken once per activation. While whole, each active Update()
 * tests the heroes' boxes and the first attacker. The frame that breaks it starts the animation,
 * saves the achievement and plays the sound.
 */
#include "ai/elect/tank/CGoldFishTank.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/IActorLevel.h"

const char* const CGoldFishTank::GLASS_SOUND = "SFX/GLASS3";

CGoldFishTank::CGoldFishTank() : m_bBroken(false)
{
    m_type = TQ_MESSAGE_TAG_GOLD_FISH_TANK;
    m_classId = CLASS_ID;
    CGoldFishTank::Init();
}

bool CGoldFishTank::Init()
{
    m_autoAimMask = -1;
    return true;
}

bool CGoldFishTank::LoadRes()
{
    return CActor::LoadRes() && GetNumAnimations() > ANIM_BREAK;
}

void CGoldFishTank::Activate()
{
    CActor::Activate();
    m_bBroken = false;
    m_playing = true;
    m_visible = true;
    SetAnimation(ANIM_WHOLE, LOOP_FOREVER, true);
}

bool CGoldFishTank::AllPlayersInside(const vuz::core::rect<int>& box) const
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    // Stays false when no hero counted, so a level without players left does not break the tank.
    bool inside = false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || level->IsMainPlayerGameOver(i))
            continue;
        // One hero outside settles it, while one who is game over was skipped above and holds
        // nobody up.
        if (!hero->GetActorColBoxInWorld().isRectCollided(box))
            return false;
        inside = true;
    }
    return inside;
}

void CGoldFishTank::Update()
{
    if (!m_bActive)
        return;
    // Returning here keeps the achievement and the sound from repeating in each later frame.
    if (m_bBroken) {
        CActor::Update();
        return;
    }
    // This assignment overwrites the flag, so the hit has to be looked at after it.
    m_bBroken = AllPlayersInside(GetActorColBoxInWorld());
    if (HasAttacker()) {
        const int kind = GetAttackerInfo(0).kind;
        if (kind == 1 || kind == 2)
            m_bBroken = true;
    }
    if (m_bBroken) {
        SetAnimation(ANIM_BREAK, ONCE, true);
        if (IActorLevel* level = IActorLevel::Current())
            level->SaveGameAchievement(0, ACHIEVEMENT, level->GetCurLevelId() + 1, 1, true, false);
        playSound(GLASS_SOUND, true, false, false, 0);
    }
    CActor::Update();
}

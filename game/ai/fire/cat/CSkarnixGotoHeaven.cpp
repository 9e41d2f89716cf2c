/*
 * Takes one life off the cat, sends it up and lets the lives left decide what follows. Enter does
 * the counting and launches the fire balls; after that Update and ChangeFunctionToSneak both
 * compare the cat's height with the top of the view, where a smaller Y is higher. With lives left
 * the cat goes back to sneaking; with none it flies on until Update saves the game.
 */
#include "ai/fire/cat/CSkarnixGotoHeaven.h"

#include "ai/fire/cat/CSkarnix.h"
#include "ai/fire/cat/CSkarnixSneaking.h"
#include "ai/framework/IActorLevel.h"
#include "utility/Math.h"

namespace {

// The achievement the cat's last life grants, with the heroes' end
// animation the next level starts after.
const int ACHIEVEMENT_CAT = 5;
const int END_ANIM_TYPE = 1;

} // namespace

bool CSkarnixGotoHeaven::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToSneak);
    return true;
}

bool CSkarnixGotoHeaven::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSkarnixGotoHeaven::Enter(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    // Counted before the life is taken off: the first hit at full health gives 0, so animation 0
    // and cat number 1.
    const int lost = cat->m_maxHP - cat->m_hp;
    cat->SetAnimation(lost, 1, true);
    cat->SetFace2(true);
    cat->m_autoAimMask = 0;
    cat->SetCatNumber(lost + 1);
    // Every hit costs one life, whatever the weapon's damage.
    cat->SetHP(cat->GetHP() - 1);
    cat->SetV(0.0f, CSkarnix::HEAVEN_SPEED);
    const IActorLevel* level = IActorLevel::Current();
    if (cat->m_hp > 0 && level) {
        // The two balls get opposite speeds, one from each side of the view, and at most one of
        // them is given a delay.
        const vuz::core::rectf view = level->GetCameraRect();
        int delays[2] = {0, 0};
        const int late = Math::Rand(1);
        delays[late] = Math::Rand(CSkarnix::FINAL_FIRE_DELAY_MS);
        cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, view.UpperLeftCorner.X + CSkarnix::FINAL_FIRE_LEFT_OFFSET,
                  CSkarnix::FINAL_FIRE_POS_Y, CSkarnix::ROLL_FIRE_SPEED, delays[0], true);
        cat->Fire(CSkarnix::SKARNIX_WEAPON_FIRE, view.LowerRightCorner.X + CSkarnix::FINAL_FIRE_RIGHT_OFFSET,
                  CSkarnix::FINAL_FIRE_POS_Y, -CSkarnix::ROLL_FIRE_SPEED, delays[1], true);
    }
    cat->playSound("SFX/CAT", false, false, false, 0);
}

void CSkarnixGotoHeaven::Exit(CStateMachine* machine)
{
    CSkarnix::CastPointer(machine)->m_autoAimMask = -1;
}

void CSkarnixGotoHeaven::Update(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    // The last life out of the view ends the level, once: the game saves
    // with the achievement.
    if (level && cat->m_hp == 0 && !cat->m_bRemoved && cat->m_pos.Y < level->GetCameraRect().UpperLeftCorner.Y) {
        cat->m_bRemoved = true;
        level->SaveGameAchievement(0, ACHIEVEMENT_CAT, level->GetCurLevelId() + 1, END_ANIM_TYPE, true, false);
    }
    CActorState::Update(machine);
}

CState* CSkarnixGotoHeaven::ChangeFunctionToSneak(CStateMachine* machine)
{
    CSkarnix* cat = CSkarnix::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    // With no lives left there is no way back, so the cat rises past the margin and Update can see
    // it leave the view.
    if (!level || cat->m_hp <= 0 ||
        !(cat->m_pos.Y < level->GetCameraRect().UpperLeftCorner.Y + CSkarnix::HEAVEN_MARGIN))
        return nullptr;
    return CSkarnixSneaking::GetSingletonPtr();
}

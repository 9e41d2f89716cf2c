#include "ai/thorn/centipede/CCentipedeStateAttack.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/centipede/CCentipede.h"
#include "ai/thorn/centipede/CCentipedeStaticFunc.h"
#include "utility/Math.h"

namespace {

// The hero's hurt handling cuts in two whoever the centipede's tag strikes.
const int CUT_IN_TWO_KIND = 24;

} // namespace

bool CCentipedeStateAttack::Init()
{
    m_checkFuncs = {CCentipedeStaticFunc::IsHurt, CCentipedeStaticFunc::IsBack};
    return true;
}

bool CCentipedeStateAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CCentipedeStateAttack::Enter(CStateMachine* machine)
{
    CCentipede* centipede = CCentipedeStaticFunc::CastPointer(machine);
    centipede->SetAnimation(CCentipede::ANIM_STRIKE + Math::Rand() % 2, 1, true);
    centipede->m_autoAimMask = -1;
}

// Kept as given: the strike takes the hero's whole max HP, whatever his HP.
void CCentipedeStateAttack::Update(CStateMachine* machine)
{
    CCentipede* centipede = CCentipedeStaticFunc::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && hero->m_visible && CCentipedeStaticFunc::IsTwoActorsTouched(centipede, hero))
            hero->AddAttacker(centipede, hero->GetMaxHP(), CUT_IN_TWO_KIND);
    }
}

/*
 * Runs the lash as a loop of three animations, each started when the one before has ended. Heroes
 * are tested for touch at every Update, before any change of animation, so wind-up and tongue back
 * hurt as well as tongue out. The current animation is the only record of where the cycle stands.
 */
#include "ai/thorn/longtongue/CLongTongueStateAttack.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

namespace {

// The hero's damage table and hurt handling know the lash by this kind.
const int LONGTONGUE_ATTACK_KIND = 25;

void HurtTouchingHeroes(CLongTongue* tongue)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !CLongTongue::IsTwoActorsTouched(tongue, hero))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero that is not an IMainPlayer is still told of the attack, with 0 damage.
        hero->AddAttacker(tongue, player ? player->GetDamageFrom(LONGTONGUE_ATTACK_KIND) : 0,
                          LONGTONGUE_ATTACK_KIND);
    }
}

} // namespace

bool CLongTongueStateAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CLongTongueStateAttack::Enter(CStateMachine* machine)
{
    // The cycle has to begin at the wind-up, because Update moves on from these three animations
    // and no others.
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    tongue->SetAnimation(CLongTongue::ANIM_WIND_UP, 1, true);
    tongue->SetFace2NearestHero(true);
}

void CLongTongueStateAttack::Update(CStateMachine* machine)
{
    CLongTongue* tongue = CLongTongueStaticFunc::CastPointer(machine);
    HurtTouchingHeroes(tongue);
    if (!tongue->HasEnded())
        return;
    switch (tongue->m_curAnim) {
    case CLongTongue::ANIM_WIND_UP:
        tongue->SetAnimation(CLongTongue::ANIM_TONGUE_OUT, 2, true);
        tongue->playSound(tongue->IsFace2Right() ? "SFX/BUZZ2" : "SFX/BUZZ1", true, true, false, 0);
        break;
    case CLongTongue::ANIM_TONGUE_OUT:
        tongue->SetAnimation(CLongTongue::ANIM_TONGUE_BACK, 1, true);
        break;
    case CLongTongue::ANIM_TONGUE_BACK:
        tongue->SetAnimation(CLongTongue::ANIM_WIND_UP, 1, true);
        // Turning waits for the end of a cycle, so the facing holds through one lash. The flipping
        // kind turns round wherever the heroes are, while the other looks for the nearest again.
        if (tongue->m_type == CLongTongue::KIND_FLIP)
            tongue->SetFace2(!tongue->IsFace2Right());
        else
            tongue->SetFace2NearestHero(true);
        break;
    default:
        break;
    }
}

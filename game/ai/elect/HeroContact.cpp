/*
 * Finds the main player an actor touches and passes an attack on to it. HurtFirstTouchedHero uses
 * the index from FirstTouchedHero, so one call hurts at most one hero, the lowest-numbered.
 */
#include "ai/elect/HeroContact.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"

int FirstTouchedHero(CActor& actor)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && actor.GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld()))
            return i;
    }
    return -1;
}

bool HurtFirstTouchedHero(CActor& actor, int attackKind)
{
    const int i = FirstTouchedHero(actor);
    if (i < 0)
        return false;
    CActor* hero = IActorLevel::Current()->GetMainPlayer(i);
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    // A hero that isn't an IMainPlayer is still attacked, for 0 damage.
    hero->AddAttacker(&actor, player ? player->GetDamageFrom(attackKind) : 0, attackKind);
    return true;
}

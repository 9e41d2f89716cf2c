/*
 * Holds the submarine still while heroes board. Boarding takes a round trip: OfferRide messages a
 * hero who touches the hull, his answer lands in the submarine's mailbox, and SeatBoarders reads
 * it in a later update. IsMove then ends the wait once the seats hold every hero still in the
 * game.
 */
#include "ai/underwater/submarine/CSubmarineStateWait.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/underwater/submarine/CSubmarine.h"
#include "ai/underwater/submarine/CSubmarineStateMove.h"
#include "ai/underwater/submarine/CSubmarineStaticFunc.h"

namespace {

// Each hero who answered an offer takes the next free seat; a hero seated
// already is not seated twice, so that he cannot stand in for another.
void SeatBoarders(CSubmarine* submarine)
{
    for (int i = 0;; ++i) {
        TQ_MESSAGE_PACK* pack = submarine->GetMsg(i, TQ_MESSAGE_TAG_WORM, CSubmarine::SUB_BOARDED);
        if (!pack)
            return;
        CActor* hero = static_cast<CActor*>(pack->sender);
        if (hero && !submarine->IsWormGetIn(hero))
            submarine->SetTargetWorm(hero, -1);
    }
}

void OfferRide(CSubmarine* submarine)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> box = submarine->GetActorColBoxInWorld();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && !submarine->IsWormGetIn(hero) && box.isRectCollided(hero->GetActorColBoxInWorld()))
            submarine->Post(hero, CSubmarine::SUB_OFFER, 0);
    }
}

} // namespace

bool CSubmarineStateWait::Init()
{
    m_checkFuncs.push_back(CSubmarineStaticFunc::IsMove);
    return true;
}

void CSubmarineStateWait::Enter(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    submarine->SetV(0.0f, 0.0f);
    submarine->SetA(0.0f, 0.0f);
    submarine->SetAnimation(CSubmarine::ANIM_HULL, 1, true);
    submarine->m_playing = false;
}

void CSubmarineStateWait::Update(CStateMachine* machine)
{
    CSubmarine* submarine = CSubmarineStaticFunc::CastPointer(machine);
    submarine->ShowDamage();
    submarine->UpdateBubbleEffect();
    // After a ride the hull and bubbles are still updated, but answers left in the mailbox seat
    // nobody.
    if (submarine->m_bUsed)
        return;
    // Seating comes before offering, so a hero whose answer was just taken gets no further offer.
    SeatBoarders(submarine);
    OfferRide(submarine);
}

void CSubmarineStateWait::Exit(CStateMachine* machine)
{
    // Move takes over the filled seats, so they may be emptied only when some other state follows.
    if (machine->m_nextState == CSubmarineStateMove::GetSingletonPtr())
        return;
    CSubmarineStaticFunc::CastPointer(machine)->ReleaseAllWorms(CSubmarine::RIDE_END_ALIVE);
}

#include "ai/junkyard/JunkyardTrace.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"
#include "ai/junkyard/pile/CChunkManager.h"
#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"
#include "ai/junkyard/pile/CChunkStateDie.h"
#include "ai/junkyard/pile/CChunkStateInit.h"
#include "ai/junkyard/pile/CChunkStatePush.h"
#include "ai/junkyard/pile/CChunkStateShoot.h"

#include <cstdio>

namespace {

// The pile's states by name; they carry no number.
const char* PileStateName(const CState* state)
{
    const NamedState names[] = {
        {CChunkStateInit::GetSingletonPtr(), "rest"},   {CChunkStatePush::GetSingletonPtr(), "push"},
        {CChunkStateBoxOrGun::GetSingletonPtr(), "flinch"}, {CChunkStateShoot::GetSingletonPtr(), "spit"},
        {CChunkStateDie::GetSingletonPtr(), "flee"},
    };
    return NameOfState(state, names);
}

int FishShown(const CChunkManager& pile)
{
    int shown = 0;
    for (const CAttachActor* fish : pile.m_fish)
        shown += fish && fish->m_visible ? 1 : 0;
    return shown;
}

// In a level with the junk pile: its state, HP and place while active, the
// delivery cycle's phase, the box's state and place, the dropped object's
// place while shown and the fish in flight.
void TraceJunkyard(IActorLevel& level, int frame)
{
    const CChunkManager* pile = FirstActorOf<CChunkManager>(level);
    if (!pile)
        return;
    const CAttachActor* box = pile->m_box;
    const CAttachActor* trump = pile->m_trump;
    std::fprintf(stderr,
                 "pile: frame %d %s hp %d active %d at %.1f %.1f; goods %d; box %d at %.1f %.1f; trump %d at %.1f "
                 "%.1f; fish %d\n",
                 frame, PileStateName(pile->GetCurrentState()), pile->m_hp, pile->m_bActive ? 1 : 0, pile->m_pos.X,
                 pile->m_pos.Y, pile->m_goodsPhase, pile->m_boxState, box ? box->m_pos.X : 0.0f,
                 box ? box->m_pos.Y : 0.0f, trump && trump->m_visible ? 1 : 0, trump ? trump->m_pos.X : 0.0f,
                 trump ? trump->m_pos.Y : 0.0f, FishShown(*pile));
}

} // namespace

void AddJunkyardTrace()
{
    LevelTraces::Add(TraceJunkyard);
}

/*
 * Writes one stderr line per call on the actors of a bungee level. TraceBungee looks up the first
 * main player, the opponent and the mouth, then builds the line from several fprintf calls,
 * leaving out an opponent or mouth that is absent. AddBungeeTrace hands it to LevelTraces.
 */
#include "ai/bungee/BungeeTrace.h"

#include "ai/bungee/mouth/CWeirdMouth.h"
#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include <cstdio>

namespace {

// In a bungee level: the bungee hero's rope, the opponent and the water
// monster.
void TraceBungee(IActorLevel& level, int frame)
{
    // The cast also tells bungee levels from others: unless the first main player is a
    // CBungeeWorm, nothing is printed.
    CBungeeWorm* hero = dynamic_cast<CBungeeWorm*>(level.GetMainPlayer(0));
    if (!hero)
        return;
    CSnot* opponent = nullptr;
    const CWeirdMouth* mouth = nullptr;
    // Runs through the whole list, so if several actors match, the last one is traced.
    for (unsigned i = 0; i < level.GetActorList().size(); ++i) {
        if (CSnot* snot = dynamic_cast<CSnot*>(level.GetActorList()[i]))
            opponent = snot;
        if (const CWeirdMouth* found = dynamic_cast<const CWeirdMouth*>(level.GetActorList()[i]))
            mouth = found;
    }
    const UniqueTimer* timer = Root::GetSingleton()->m_timer;
    std::fprintf(stderr,
                 "bungee: frame %d round %d time %u hero phase %d anim %d at %.1f %.1f v %.1f %.1f damage %d cut %d "
                 "lives %d removed %d",
                 frame, level.GetRound(), timer ? timer->GetCurrentTime() : 0u, hero->GetPhase(), hero->m_curAnim,
                 hero->m_pos.X, hero->m_pos.Y, hero->m_v.X, hero->m_v.Y, hero->GetDamageStage(),
                 hero->m_bHalfCut ? 1 : 0, hero->m_lives, hero->m_bRemoved ? 1 : 0);
    if (opponent)
        std::fprintf(stderr, "; opponent phase %d anim %d at %.1f %.1f hp %d spin %d drops %d active %d",
                     opponent->m_nPhase, opponent->m_curAnim, opponent->m_pos.X, opponent->m_pos.Y, opponent->GetHP(),
                     opponent->m_bSpinning ? 1 : 0, opponent->m_nDropCount, opponent->m_bActive ? 1 : 0);
    if (mouth)
        std::fprintf(stderr, "; mouth anim %d aframe %d at %.1f %.1f active %d", mouth->m_curAnim,
                     mouth->m_curAFrame, mouth->m_pos.X, mouth->m_pos.Y, mouth->m_bActive ? 1 : 0);
    // Ends the line whichever optional parts were written; the calls above leave it open.
    std::fprintf(stderr, "\n");
}

} // namespace

void AddBungeeTrace()
{
    LevelTraces::Add(TraceBungee);
}

/*
 * Writes one line to stderr for each traced frame of the ending, covering the hero figure, the
 * princess with her cow and crown, the rock and the credits. AddEndingTrace() hands TraceEnding()
 * to LevelTraces, and a level without a CQelFinal prints nothing. The line is built from several
 * prints: each part after the first opens with its own semicolon, and the last one adds the
 * newline.
 */
#include "ai/ending/EndingTrace.h"

#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateMeet.h"
#include "ai/ending/figure/CQelFinalStateReturn.h"
#include "ai/ending/figure/CQelFinalStateRun.h"
#include "ai/ending/figure/CQelFinalStateSteal.h"
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateFallDown.h"
#include "ai/ending/princess/CBeautyStateHurt.h"
#include "ai/ending/princess/CBeautyStateKiss.h"
#include "ai/ending/princess/CBeautyStateWait.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"

#include <cstdio>

namespace {

// The ending's actors by their state names; their states carry no number.
const char* QelFinalStateName(const CState* state)
{
    // Each state is a singleton, so its address is enough to identify it. The table is filled on
    // each call, which asks for the singletons at that moment and not at program start. A state
    // added to the figure needs a row here to show up by name.
    const NamedState names[] = {
        {CQelFinalStateRun::GetSingletonPtr(), "run"},
        {CQelFinalStateMeet::GetSingletonPtr(), "meet"},
        {CQelFinalStateReturn::GetSingletonPtr(), "return"},
        {CQelFinalStateSteal::GetSingletonPtr(), "steal"},
    };
    return NameOfState(state, names);
}

const char* BeautyStateName(const CState* state)
{
    // The same lookup for the princess, with labels chosen for the trace: the falling-down state
    // is printed as "fall".
    const NamedState names[] = {
        {CBeautyStateWait::GetSingletonPtr(), "wait"},
        {CBeautyStateKiss::GetSingletonPtr(), "kiss"},
        {CBeautyStateHurt::GetSingletonPtr(), "hurt"},
        {CBeautyStateFallDown::GetSingletonPtr(), "fall"},
    };
    return NameOfState(state, names);
}

// In a level with the hero figure of the ending: its state, animation
// and place, the princess's with her cow and crown, the rock's fall and
// whether the credits show and have ended.
void TraceEnding(IActorLevel& level, int frame)
{
    // Checked before the first print, so that no half-finished line is left behind.
    const CQelFinal* figure = FirstActorOf<CQelFinal>(level);
    if (!figure)
        return;
    // No newline yet, as the parts below continue this line. Flags are printed as 1 or 0, places
    // and speeds with one decimal.
    std::fprintf(stderr, "ending: frame %d figure %s anim %d step %d ended %d at %.1f %.1f v %.1f %.1f visible %d",
                 frame, QelFinalStateName(figure->GetCurrentState()), figure->m_curAnim, figure->m_curAFrame,
                 figure->HasEnded() ? 1 : 0, figure->m_pos.X, figure->m_pos.Y, figure->m_v.X, figure->m_v.Y,
                 figure->m_visible ? 1 : 0);
    // The cow and the crown are reached through her, so without a princess all three parts are
    // left out and the line goes on with the rock.
    if (const CBeauty* beauty = FirstActorOf<CBeauty>(level)) {
        std::fprintf(stderr, "; princess %s anim %d step %d ended %d at %.1f %.1f visible %d",
                     BeautyStateName(beauty->GetCurrentState()), beauty->m_curAnim, beauty->m_curAFrame,
                     beauty->HasEnded() ? 1 : 0, beauty->m_pos.X, beauty->m_pos.Y, beauty->m_visible ? 1 : 0);
        // The cow and the crown are hers; the crown's bounce factor halves
        // at each landing it bounces from.
        if (const CAttachActor* cow = beauty->m_pCow)
            std::fprintf(stderr, "; cow anim %d at %.1f %.1f visible %d", cow->m_curAnim, cow->m_pos.X, cow->m_pos.Y,
                         cow->m_visible ? 1 : 0);
        // The bounce factor gets four decimals because halving makes it small: 0.5 halved three
        // times is 0.0625, which one decimal would show as 0.1.
        if (const CAttachActor* crown = beauty->m_pCrown)
            std::fprintf(stderr, "; crown anim %d at %.1f %.1f v %.1f %.1f visible %d bounce %.4f", crown->m_curAnim,
                         crown->m_pos.X, crown->m_pos.Y, crown->m_v.X, crown->m_v.Y, crown->m_visible ? 1 : 0,
                         static_cast<double>(crown->m_bounce));
    }
    if (const CRock* rock = FirstActorOf<CRock>(level))
        std::fprintf(stderr, "; rock anim %d ended %d water %d", rock->m_curAnim, rock->HasEnded() ? 1 : 0,
                     rock->IsInWater() ? 1 : 0);
    // Depends on none of the optional parts, so a line begun above is closed whichever of them
    // were absent.
    std::fprintf(stderr, "; credits shown %d ended %d\n", level.AreCreditsShown() ? 1 : 0,
                 level.HasCreditsEnded() ? 1 : 0);
}

} // namespace

void AddEndingTrace()
{
    // This registers the function and prints nothing itself; output appears when LevelTraces calls
    // it with a level and a frame number.
    LevelTraces::Add(TraceEnding);
}

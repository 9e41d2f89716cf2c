/*
 * Writes the state of the boss to stderr as one line per call, for following a fight frame by
 * frame. TraceMindrook looks the boss up in the level and prints nothing when there is none. The
 * line is built from two or three writes and only the last one ends it, so no return may come
 * between them.
 */
#include "ai/space/boss/MindrookTrace.h"

#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"
#include "ai/space/boss/CMindrookFlee.h"
#include "ai/space/boss/CMindrookInit.h"
#include "ai/space/boss/CMindrookShoot.h"
#include "ai/space/boss/CMindrookStun.h"
#include "ai/framework/FirstActorOf.h"

#include <cstdio>

namespace {

// The states are shared singletons, so comparing addresses is enough to name one. A state not
// listed here gives "none".
const char* StateName(const CState* state)
{
    if (state == CMindrookInit::GetSingletonPtr())
        return "init";
    if (state == CMindrookAiming::GetSingletonPtr())
        return "aim";
    if (state == CMindrookShoot::GetSingletonPtr())
        return "shoot";
    if (state == CMindrookStun::GetSingletonPtr())
        return "stun";
    if (state == CMindrookFlee::GetSingletonPtr())
        return "flee";
    return "none";
}

} // namespace

void TraceMindrook(IActorLevel& level, int frame)
{
    const CMindrook* boss = FirstActorOf<const CMindrook>(level);
    if (!boss)
        return;
    // Without a target the line shows 0.0 0.0 in its place, the same as for a target at the
    // origin.
    const CActor* target = boss->m_pTarget;
    std::fprintf(stderr,
                 "mindrook: frame %d state %s anim %d at %.1f %.1f v %.1f %.1f hp %d active %d target %.1f %.1f "
                 "aim %d stun %d of %d flee %d fleeing %d scale %.2f removed %d hooks %u",
                 frame, StateName(boss->GetCurrentState()), boss->m_curAnim, boss->m_pos.X, boss->m_pos.Y, boss->m_v.X,
                 boss->m_v.Y, boss->m_hp, boss->m_bActive ? 1 : 0, target ? target->m_pos.X : 0.0f,
                 target ? target->m_pos.Y : 0.0f, boss->m_aimTime, boss->m_stunTime, boss->m_stunDuration,
                 boss->m_fleeTime, boss->m_bFleeing ? 1 : 0, static_cast<double>(boss->m_fleeScale),
                 boss->m_bRemoved ? 1 : 0, boss->HookCount());
    // The index is unsigned, so with no hooks count - 1 would wrap. m_hookFalling runs parallel to
    // m_hooks, newest last.
    if (boss->HookCount() > 0) {
        const unsigned last = boss->HookCount() - 1;
        std::fprintf(stderr, " newest falling %d at %.1f %.1f", boss->m_hookFalling[last],
                     boss->m_hooks[last]->m_pos.X, boss->m_hooks[last]->m_pos.Y);
    }
    std::fprintf(stderr, " spark %d\n", boss->m_spark.m_visible ? 1 : 0);
}

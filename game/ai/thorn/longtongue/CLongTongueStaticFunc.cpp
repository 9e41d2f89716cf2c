/*
 * Decides the transitions of the tongue's states. A test casts the machine to its tongue, looks at
 * distance, ground contact, animation, hurt delay or attacker, and returns the next state's
 * singleton, or null to stay. IsOutGround and IsReset also act on the tongue through PopOut, so
 * they are not mere queries.
 */
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/longtongue/CLongTongue.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_InOut.h"
#include "ai/thorn/longtongue/CLongTongueStateHurt.h"
#include "ai/thorn/longtongue/CLongTongueStateInGround.h"
#include "ai/thorn/longtongue/CLongTongueStateJump.h"
#include "ai/thorn/longtongue/CLongTongueStateOut.h"

#include <cstdlib>

namespace {

// Whole pixels between a hero and the tongue along x and along y.
void Distance(const CActor& hero, const CLongTongue& tongue, int& dx, int& dy)
{
    // The cast cuts towards zero before abs, so gaps of 9.9 and -9.9 both give 9.
    dx = std::abs(static_cast<int>(hero.m_pos.X - tongue.m_pos.X));
    dy = std::abs(static_cast<int>(hero.m_pos.Y - tongue.m_pos.Y));
}

// One hero has to pass on both axes by itself; the distances of two heroes are not mixed. Null
// heroes are skipped, and without a level the answer is false.
template <typename Test>
bool AnyHero(const CLongTongue& tongue, Test test)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        int dx = 0;
        int dy = 0;
        Distance(*hero, tongue, dx, dy);
        if (test(dx, dy))
            return true;
    }
    return false;
}

} // namespace

CLongTongue* CLongTongueStaticFunc::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CLongTongue>(machine, TQ_MESSAGE_TAG_LONG_TONGUE, __FILE__, __LINE__,
                                            __PRETTY_FUNCTION__);
}

bool CLongTongueStaticFunc::IsHeroWithin(CLongTongue* tongue, int range)
{
    return AnyHero(*tongue, [range](int dx, int dy) { return dx < range && dy < range; });
}

// Both ends are open along x: with ranges 100 and 300, dx from 101 to 299 passes. A hero almost
// overhead fails because dx is too small.
bool CLongTongueStaticFunc::IsHeroBetweenRanges(CLongTongue* tongue)
{
    return AnyHero(*tongue, [](int dx, int dy) {
        return LONGTONGUE_ATTACK_RANGE < dx && dx < LONGTONGUE_INOUT_GROUND && dy < LONGTONGUE_INOUT_GROUND;
    });
}

CState* CLongTongueStaticFunc::IsOutGround(CStateMachine* machine)
{
    CLongTongue* tongue = CastPointer(machine);
    if (!IsHeroWithin(tongue, LONGTONGUE_INOUT_GROUND))
        return nullptr;
    // Runs before the emerge state's Enter, which starts the animation.
    tongue->PopOut();
    return CLongTongueStateOut::GetSingletonPtr();
}

// The emerge animation plays out before the first lash.
CState* CLongTongueStaticFunc::IsAttack(CStateMachine* machine)
{
    CLongTongue* tongue = CastPointer(machine);
    if (!tongue->m_bOnGround)
        return nullptr;
    if (tongue->m_curAnim == CLongTongue::ANIM_EMERGE && !tongue->HasEnded())
        return nullptr;
    return IsHeroWithin(tongue, LONGTONGUE_ATTACK_RANGE) ? CLongTongueStateAttack_InOut::GetSingletonPtr()
                                                         : nullptr;
}

// HasEnded asks about whatever animation is current, so a lash or the emergence finishes before
// the hop starts.
CState* CLongTongueStaticFunc::IsJump(CStateMachine* machine)
{
    CLongTongue* tongue = CastPointer(machine);
    if (!tongue->m_bOnGround || !tongue->HasEnded() || !IsHeroBetweenRanges(tongue))
        return nullptr;
    return CLongTongueStateJump::GetSingletonPtr();
}

// Same range as IsOutGround with the opposite answer, so a hero at exactly that distance counts as
// gone.
CState* CLongTongueStaticFunc::IsInGround(CStateMachine* machine)
{
    CLongTongue* tongue = CastPointer(machine);
    if (!tongue->m_bOnGround || IsHeroWithin(tongue, LONGTONGUE_INOUT_GROUND))
        return nullptr;
    return CLongTongueStateInGround::GetSingletonPtr();
}

// Needs neither ground contact nor a finished animation, so a hit counts in mid-hop too.
CState* CLongTongueStaticFunc::IsHurt(CStateMachine* machine)
{
    return CastPointer(machine)->HasAttacker() ? CLongTongueStateHurt::GetSingletonPtr() : nullptr;
}

// Playing again too: its hurt hid it with its animation stopped, and a
// tongue frozen in its emerge could never lash again.
CState* CLongTongueStaticFunc::IsReset(CStateMachine* machine)
{
    CLongTongue* tongue = CastPointer(machine);
    if (tongue->m_hurtDelay > 0)
        return nullptr;
    tongue->PopOut();
    return CLongTongueStateOut::GetSingletonPtr();
}

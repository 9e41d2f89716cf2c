/*
 * Prints one line to stderr about the intestine world's actors at each call of the trace, and
 * nothing when the level holds none of them. AddIntestineTrace hands TraceIntestine to
 * LevelTraces. A single pass over the actor list counts the fish, picks the boss and gathers the
 * balls and wheels, and the printing follows from what was gathered.
 */
#include "ai/intestine/IntestineTrace.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"
#include "ai/intestine/ball/CShitBall1.h"
#include "ai/intestine/ball/CShitBall2.h"
#include "ai/intestine/boss/COrganBoss.h"
#include "ai/intestine/boss/COrganBossDead.h"
#include "ai/intestine/boss/COrganBossHurt.h"
#include "ai/intestine/boss/COrganBossJump.h"
#include "ai/intestine/boss/COrganBossShow.h"
#include "ai/intestine/boss/COrganBossSqueeze.h"
#include "ai/intestine/fish/CIronFish.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"

#include <cstdio>
#include <vector>

namespace {

const char* OrganBossStateName(const CState* state)
{
    // Built at each call, so the singletons are asked for when the trace runs and not at program
    // start.
    const NamedState names[] = {
        {COrganBossShow::GetSingletonPtr(), "show"},       {COrganBossJump::GetSingletonPtr(), "jump"},
        {COrganBossSqueeze::GetSingletonPtr(), "squeeze"}, {COrganBossHurt::GetSingletonPtr(), "hurt"},
        {COrganBossDead::GetSingletonPtr(), "dead"},
    };
    return NameOfState(state, names);
}

// The sprite frame a child's animation shows now, or -1.
int ShownFrame(const AnimObject2D* child)
{
    if (!child->m_pSprite || child->m_curAnim < 0)
        return -1;
    return child->m_pSprite->GetFrameFromAFrame(child->m_curAnim, child->m_curAFrame);
}

// In a level with the intestine world's actors: the fish in play and
// destroyed, the organ boss's state, animation, hit points and place,
// its acid jets, splash and blood drops shown, and each ball and wheel
// shown with its place, speed and animation.
void TraceIntestine(IActorLevel& level, int frame)
{
    int fishInPlay = 0, fishGone = 0;
    const COrganBoss* boss = nullptr;
    std::vector<const CAttachActor*> balls, wheels;
    bool found = false;
    for (unsigned i = 0; i < level.GetActorList().size(); ++i) {
        const CActor* actor = level.GetActorList()[i];
        if (dynamic_cast<const CIronFish*>(actor)) {
            found = true;
            // A fish neither active nor removed is in neither count: of five fish with three
            // active and one removed, the line shows 3 and 1.
            fishInPlay += actor->m_bActive && !actor->m_bRemoved ? 1 : 0;
            fishGone += actor->m_bRemoved ? 1 : 0;
        } else if (const COrganBoss* organ = dynamic_cast<const COrganBoss*>(actor)) {
            found = true;
            // The first boss in the list is kept; a further one is not traced.
            boss = boss ? boss : organ;
        } else if (const CShitBallEmitter* emitter = dynamic_cast<const CShitBallEmitter*>(actor)) {
            found = true;
            // Any emitter that is not a CShitBall1 has its children listed as wheels.
            std::vector<const CAttachActor*>& shown = dynamic_cast<const CShitBall1*>(emitter) ? balls : wheels;
            // Children of an inactive emitter are left out even if they count as shown themselves.
            for (const CAttachActor* child : emitter->m_balls)
                if (emitter->m_bActive && CAttachActor::IsShown(child))
                    shown.push_back(child);
        }
    }
    // Hidden and removed actors set found too, so the line still appears, with zeros, while one of
    // them is in the list.
    if (!found)
        return;
    std::fprintf(stderr, "intestine: frame %d fish %d gone %d", frame, fishInPlay, fishGone);
    if (boss) {
        int acids = 0, blood = 0, bloodLanded = 0;
        for (const CAttachActor* acid : boss->m_acids)
            acids += CAttachActor::IsShown(acid) ? 1 : 0;
        for (const CAttachActor* drop : boss->m_blood) {
            blood += CAttachActor::IsShown(drop) ? 1 : 0;
            // A shown drop that has left ANIM_BLOOD counts as landed and stays in the blood count
            // as well: six shown, two of them changed, give blood 6 landed 2.
            bloodLanded += CAttachActor::IsShown(drop) && drop->m_curAnim != COrganBoss::ANIM_BLOOD ? 1 : 0;
        }
        std::fprintf(stderr,
                     "; boss %s anim %d hp %d at %.1f %.1f v %.1f %.1f landed %d splashed %d untouchable %d "
                     "active %d visible %d; acid %d splash %d blood %d landed %d",
                     OrganBossStateName(boss->GetCurrentState()), boss->m_curAnim, boss->m_hp, boss->m_pos.X,
                     boss->m_pos.Y, boss->m_v.X, boss->m_v.Y, boss->m_bLanded ? 1 : 0, boss->m_bSplashed ? 1 : 0,
                     boss->m_invincibleTime, boss->m_bActive ? 1 : 0, boss->m_visible ? 1 : 0, acids,
                     CAttachActor::IsShown(boss->m_splash) ? 1 : 0, blood, bloodLanded);
    }
    for (const CAttachActor* ball : balls)
        std::fprintf(stderr, "; ball %.1f %.1f v %.1f %.1f anim %d shows %d", ball->m_pos.X, ball->m_pos.Y,
                     ball->m_v.X, ball->m_v.Y, ball->m_curAnim, ShownFrame(ball));
    for (const CAttachActor* wheel : wheels)
        std::fprintf(stderr, "; wheel %.1f %.1f v %.1f %.1f anim %d", wheel->m_pos.X, wheel->m_pos.Y, wheel->m_v.X,
                     wheel->m_v.Y, wheel->m_curAnim);
    // Ends the one line that the calls above built up piece by piece.
    std::fprintf(stderr, "\n");
}

} // namespace

void AddIntestineTrace()
{
    LevelTraces::Add(TraceIntestine);
}

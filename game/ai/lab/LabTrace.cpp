#include "ai/lab/LabTrace.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CState.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IDynamicPickups.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyHurtState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyPursueState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"
#include "ai/lab/brain/CJumpBrain.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/chicken/CFlyChickenHurtState.h"
#include "ai/lab/chicken/CFlyChickenInitState.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"
#include "ai/lab/cock/CEggCockHurtState.h"
#include "ai/lab/cock/CEggCockInitState.h"
#include "ai/lab/cock/CEggCockLayState.h"
#include "ai/lab/cock/CEggCockWalkState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"
#include "ai/lab/egg/CEggWeaponShotState.h"
#include "ai/lab/elecball/CLevinBall.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "ai/lab/launcher/CLauncher.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateDead.h"
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"
#include "ai/lab/organ/CGreenOrganWormStateOrganAttack.h"
#include "ai/lab/pumpmonkey/CPumpMonkey.h"
#include "ai/lab/volt/CVolt.h"
#include "ai/lab/worm/CAttachWormDeadState.h"
#include "ai/lab/worm/CAttachWormInitState.h"
#include "ai/lab/worm/CAttachWormJumpState.h"
#include "ai/lab/worm/CAttachWormMoveState.h"

#include <cmath>
#include <cstdio>

namespace {

// The cage waits for riders, rests at a corner or runs along its line.
const char* CageStateName(CLabIronCage* cage)
{
    if (!cage->IsAllHeroLocked())
        return "wait";
    return static_cast<float>(cage->m_moveTime) < cage->m_segmentWait[cage->m_segment] ? "rest" : "run";
}

// The organ's and its worms' states by name; their states carry no number.
const char* OrganStateName(const CState* state)
{
    const NamedState names[] = {
        {CGreenOrganWormStateNormal::GetSingletonPtr(), "normal"},
        {CGreenOrganWormStateOrganAttack::GetSingletonPtr(), "lunge"},
        {CGreenOrganWormStateDead::GetSingletonPtr(), "dead"},
        {CAttachWormInitState::GetSingletonPtr(), "fall"},
        {CAttachWormMoveState::GetSingletonPtr(), "crawl"},
        {CAttachWormJumpState::GetSingletonPtr(), "leap"},
        {CAttachWormDeadState::GetSingletonPtr(), "dead"},
    };
    return NameOfState(state, names);
}

// The active actor of the class nearest the camera's centre along x.
template <class T> T* NearestActiveOf(IActorLevel& level)
{
    T* nearest = nullptr;
    for (unsigned i = 0; i < level.GetActorList().size(); ++i) {
        T* actor = dynamic_cast<T*>(level.GetActorList()[i]);
        if (!actor || !actor->m_bActive)
            continue;
        const float away = std::fabs(actor->m_pos.X - level.GetCameraCentre().X);
        if (!nearest || away < std::fabs(nearest->m_pos.X - level.GetCameraCentre().X))
            nearest = actor;
    }
    return nearest;
}

// The lab birds' states by name; their states carry no number.
const char* LabBossStateName(const CState* state)
{
    const NamedState names[] = {
        {CEggCockInitState::GetSingletonPtr(), "init"},      {CEggCockWalkState::GetSingletonPtr(), "walk"},
        {CEggCockAttackState::GetSingletonPtr(), "attack"},  {CEggCockLayState::GetSingletonPtr(), "lay"},
        {CEggCockFlyState::GetSingletonPtr(), "fly"},        {CEggCockHurtState::GetSingletonPtr(), "hurt"},
        {CFlyChickenInitState::GetSingletonPtr(), "pursue"}, {CFlyChickenHurtState::GetSingletonPtr(), "hurt"},
    };
    return NameOfState(state, names);
}

// The first copy of the list in play in that state, or null.
CAttachActor* FirstInState(const AttachCloneList& list, const CState* state)
{
    for (int i = 0; i < list.Count(); ++i) {
        CAttachActor* copy = list.At(i);
        if (copy && copy->m_bActive && copy->GetCurrentState() == state)
            return copy;
    }
    return nullptr;
}

int CountInState(const AttachCloneList& list, const CState* state)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        CAttachActor* copy = list.At(i);
        count += copy && copy->m_bActive && copy->GetCurrentState() == state ? 1 : 0;
    }
    return count;
}

// The missile's age, place and distance from the point it circles (its
// spawn point once the rise is over).
void PrintMissile(const CAttachActor* missile)
{
    const float dx = missile ? missile->m_pos.X - missile->m_spawnPos.X : 0.0f;
    const float dy = missile ? missile->m_pos.Y - missile->m_spawnPos.Y : 0.0f;
    std::fprintf(stderr, " missile t %u at %.1f %.1f r %.1f", missile ? missile->m_time : 0u,
                 missile ? missile->m_pos.X : 0.0f, missile ? missile->m_pos.Y : 0.0f,
                 static_cast<double>(std::sqrt(dx * dx + dy * dy)));
}

// In a level with pump monkeys, eye windows or bottle monkeys: each pump
// monkey's animation, place and whether the actor it works still plays,
// each window's kind, animation, HP and eyes out, and each bottle
// monkey's state, place, HP, line end and bottles in flight.
void TraceLabMonkeys(IActorLevel& level, int frame)
{
    bool any = false;
    for (unsigned i = 0; i < level.GetActorList().size() && !any; ++i)
        any = dynamic_cast<const CPumpMonkey*>(level.GetActorList()[i]) || dynamic_cast<const CEyeWindow*>(level.GetActorList()[i])
              || dynamic_cast<const CBottleMonkey*>(level.GetActorList()[i]);
    if (!any)
        return;
    std::fprintf(stderr, "lab monkeys: frame %d", frame);
    for (unsigned i = 0; i < level.GetActorList().size(); ++i) {
        const CActor* actor = level.GetActorList()[i];
        if (const CPumpMonkey* pump = dynamic_cast<const CPumpMonkey*>(actor)) {
            std::fprintf(stderr, "; pump %d active %d anim %d at %.1f %.1f works %d playing %d", pump->m_id,
                         pump->m_bActive ? 1 : 0, pump->m_curAnim, pump->m_pos.X, pump->m_pos.Y,
                         pump->m_pAttachActor ? pump->m_pAttachActor->m_id : -1,
                         pump->m_pAttachActor && pump->m_pAttachActor->m_playing ? 1 : 0);
        } else if (const CEyeWindow* window = dynamic_cast<const CEyeWindow*>(actor)) {
            int eyes = 0;
            for (const CAttachActor* eye : CEyeWindow::m_flyEyes)
                eyes += window->Owns(eye) && eye->m_bActive ? 1 : 0;
            std::fprintf(stderr, "; window %d type %d active %d anim %d shown %d removed %d hp %d eyes %d",
                         window->m_id, window->m_windowType, window->m_bActive ? 1 : 0, window->m_curAnim,
                         window->m_visible ? 1 : 0, window->m_bRemoved ? 1 : 0, window->m_hp, eyes);
        } else if (const CBottleMonkey* monkey = dynamic_cast<const CBottleMonkey*>(actor)) {
            const CState* state = monkey->GetCurrentState();
            const char* name = state == CBottleMonkeyThrowState::GetSingletonPtr()     ? "throw"
                               : state == CBottleMonkeyPursueState::GetSingletonPtr()  ? "pursue"
                               : state == CBottleMonkeyHurtState::GetSingletonPtr()    ? "hurt"
                               : state == CBottleMonkeyRunAwayState::GetSingletonPtr() ? "runaway"
                                                                                        : "none";
            std::fprintf(stderr, "; bottle monkey %s active %d removed %d at %.1f %.1f hp %d end %d bottles %d", name,
                         monkey->m_bActive ? 1 : 0, monkey->m_bRemoved ? 1 : 0, monkey->m_pos.X, monkey->m_pos.Y,
                         monkey->m_hp, monkey->m_lineEnd, monkey->m_bottles.Count());
        }
    }
    std::fprintf(stderr, "\n");
}

// In a level with the iron cage or a ball launcher: the cage's state,
// segment, timer, place and riders, the volts live and off, and the
// launcher's mode, time, balls still to throw, last point, balls in
// flight and the newest one's place and speed.
void TraceLab(IActorLevel& level, int frame)
{
    CLabIronCage* cage = FirstActorOf<CLabIronCage>(level);
    const CLauncher* launcher = FirstActorOf<CLauncher>(level);
    if (!cage && !launcher)
        return;
    int live = 0, off = 0;
    for (unsigned i = 0; i < level.GetActorList().size(); ++i)
        if (const CVolt* volt = dynamic_cast<const CVolt*>(level.GetActorList()[i])) {
            live += volt->m_curAnim == CVolt::ANIM_LIVE ? 1 : 0;
            off += volt->m_curAnim == CVolt::ANIM_OFF ? 1 : 0;
        }
    std::fprintf(stderr, "lab: frame %d", frame);
    if (cage) {
        int inside = 0;
        for (unsigned i = 0; i < cage->m_lockState.size(); ++i)
            inside += cage->m_lockState[i] != 0 ? 1 : 0;
        std::fprintf(stderr, " cage %s active %d segment %d time %u at %.1f %.1f inside %d", CageStateName(cage),
                     cage->m_bActive ? 1 : 0, cage->m_segment, cage->m_moveTime, cage->m_pos.X, cage->m_pos.Y,
                     inside);
    }
    std::fprintf(stderr, "; volts live %d off %d", live, off);
    if (launcher) {
        // Balls in play, and those inside the camera's rectangle.
        const float halfWidth = static_cast<float>(level.GetCameraWidth()) / 2.0f;
        const float halfHeight = static_cast<float>(level.GetCameraHeight()) / 2.0f;
        int flying = 0, inView = 0;
        const CAttachActor* newest = nullptr;
        for (int i = 0; i < launcher->m_balls.Count(); ++i) {
            const CAttachActor* ball = launcher->m_balls.At(i);
            if (!ball || !ball->m_bActive)
                continue;
            ++flying;
            newest = ball;
            inView += std::fabs(ball->m_pos.X - level.GetCameraCentre().X) < halfWidth &&
                              std::fabs(ball->m_pos.Y - level.GetCameraCentre().Y) < halfHeight
                          ? 1
                          : 0;
        }
        std::fprintf(stderr, "; launcher active %d mode %d life %u left %d point %d balls %d in view %d removed %d",
                     launcher->m_bActive ? 1 : 0, launcher->m_mode, launcher->m_lifeTime, launcher->m_ballsLeft,
                     launcher->m_lastPoint, flying, inView, launcher->m_bRemoved ? 1 : 0);
        if (newest)
            std::fprintf(stderr, "; newest ball at %.1f %.1f v %.1f %.1f", newest->m_pos.X, newest->m_pos.Y,
                         newest->m_v.X, newest->m_v.Y);
    }
    std::fprintf(stderr, "\n");
}

// In a level with the egg cock or the fly chicken: the cock's state,
// animation, HP, place, eggs and first missile (its age, place and
// distance from the point it circles) and its transfer trigger, the
// first launcher ball's place, and the chicken's state, animation, HP,
// place, missiles, bomb and gun refill.
void TraceLabBosses(IActorLevel& level, int frame)
{
    CEggCock* cock = FirstActorOf<CEggCock>(level);
    CFlyChicken* chicken = FirstActorOf<CFlyChicken>(level);
    if (!cock && !chicken)
        return;
    std::fprintf(stderr, "labboss: frame %d", frame);
    if (cock) {
        const CState* missileState = CEggWeaponMissileState::GetSingletonPtr();
        std::fprintf(stderr, "; cock %s anim %d aframe %d hp %d at %.1f %.1f active %d removed %d shots %d missiles %d",
                     LabBossStateName(cock->GetCurrentState()), cock->m_curAnim, cock->m_curAFrame, cock->GetHP(),
                     cock->m_pos.X, cock->m_pos.Y, cock->m_bActive ? 1 : 0, cock->m_bRemoved ? 1 : 0,
                     CountInState(cock->m_eggs, CEggWeaponShotState::GetSingletonPtr()),
                     CountInState(cock->m_eggs, missileState));
        PrintMissile(FirstInState(cock->m_eggs, missileState));
        const CTriggerTransfer* transfer = dynamic_cast<const CTriggerTransfer*>(cock->m_transferTrigger);
        std::fprintf(stderr, "; transfer %d active %d anyone %d box %d %d %d %d", transfer ? 1 : 0,
                     transfer && transfer->m_bActive ? 1 : 0, transfer && transfer->m_bAnyone ? 1 : 0,
                     transfer ? transfer->m_rect.UpperLeftCorner.X : 0, transfer ? transfer->m_rect.UpperLeftCorner.Y : 0,
                     transfer ? transfer->m_rect.LowerRightCorner.X : 0,
                     transfer ? transfer->m_rect.LowerRightCorner.Y : 0);
    }
    // The first launcher's first ball in play: where it is.
    const CLauncher* launcher = FirstActorOf<CLauncher>(level);
    const CAttachActor* ball = nullptr;
    for (int i = 0; launcher && !ball && i < launcher->m_balls.Count(); ++i)
        if (launcher->m_balls.At(i) && launcher->m_balls.At(i)->m_bActive)
            ball = launcher->m_balls.At(i);
    std::fprintf(stderr, "; ball %d at %.1f %.1f", ball ? 1 : 0, ball ? ball->m_pos.X : 0.0f,
                 ball ? ball->m_pos.Y : 0.0f);
    if (chicken) {
        const CAttachActor* bomb = chicken->m_bomb;
        int refillX = 0, refillY = 0;
        bool refill = false;
        if (level.GetDynamicPickups() && chicken->m_gunBonusIndex != -1)
            level.GetDynamicPickups()->ReadDynamicPickup(chicken->m_gunBonusIndex, refillX, refillY, refill);
        std::fprintf(stderr,
                     "; chicken %s anim %d hp %d max %d at %.1f %.1f active %d removed %d missiles %d bomb %d at "
                     "%.1f %.1f refill %d at %d %d",
                     LabBossStateName(chicken->GetCurrentState()), chicken->m_curAnim, chicken->GetHP(),
                     chicken->GetMaxHP(), chicken->m_pos.X, chicken->m_pos.Y, chicken->m_bActive ? 1 : 0,
                     chicken->m_bRemoved ? 1 : 0,
                     CountInState(chicken->m_missiles, CEggWeaponMissileState::GetSingletonPtr()),
                     bomb && bomb->m_bActive ? 1 : 0, bomb ? bomb->m_pos.X : 0.0f, bomb ? bomb->m_pos.Y : 0.0f,
                     refill ? 1 : 0, refillX, refillY);
        PrintMissile(FirstInState(chicken->m_missiles, CEggWeaponMissileState::GetSingletonPtr()));
    }
    std::fprintf(stderr, "\n");
}

// In a level with green organs, jumping brains or electric balls: the
// state of the active organ nearest the view's centre, its visibility,
// whether weapons may aim at it, its place and worms out with the first
// one's state, place and speed, the first brain's animation, place,
// speed and HP, and the first ball's visibility, trigger and charge time.
void TraceLabCreatures(IActorLevel& level, int frame)
{
    const CGreenOrganWorm* anyOrgan = FirstActorOf<CGreenOrganWorm>(level);
    const CJumpBrain* brain = FirstActorOf<CJumpBrain>(level);
    const CLevinBall* ball = FirstActorOf<CLevinBall>(level);
    if (!anyOrgan && !brain && !ball)
        return;
    std::fprintf(stderr, "lab creatures: frame %d", frame);
    if (const CGreenOrganWorm* organ = NearestActiveOf<CGreenOrganWorm>(level)) {
        int out = 0;
        const CAttachActor* first = nullptr;
        for (const CAttachActor* worm : organ->m_worms)
            if (worm && worm->m_bActive) {
                ++out;
                first = first ? first : worm;
            }
        std::fprintf(stderr, " organ %s visible %d target %d at %.1f %.1f worms %d",
                     OrganStateName(organ->GetCurrentState()), organ->m_visible ? 1 : 0,
                     organ->m_autoAimMask != 0 ? 1 : 0, organ->m_pos.X, organ->m_pos.Y, out);
        if (first)
            std::fprintf(stderr, " worm %s at %.1f %.1f v %.1f %.1f", OrganStateName(first->GetCurrentState()),
                         first->m_pos.X, first->m_pos.Y, first->m_v.X, first->m_v.Y);
    } else {
        std::fprintf(stderr, " organ none");
    }
    if (brain)
        std::fprintf(stderr, "; brain active %d anim %d at %.1f %.1f v %.1f %.1f hp %d removed %d",
                     brain->m_bActive ? 1 : 0, brain->m_curAnim, brain->m_pos.X, brain->m_pos.Y, brain->m_v.X,
                     brain->m_v.Y, brain->m_hp, brain->m_bRemoved ? 1 : 0);
    if (ball)
        std::fprintf(stderr, "; ball active %d shown %d triggered %d charge %u", ball->m_bActive ? 1 : 0,
                     ball->m_visible ? 1 : 0, ball->m_bTriggered ? 1 : 0, ball->m_chargeTime);
    std::fprintf(stderr, "\n");
}

// The monkeys' line first, as the lab's lines always came.
void TraceLabWorld(IActorLevel& level, int frame)
{
    TraceLabMonkeys(level, frame);
    TraceLab(level, frame);
    TraceLabBosses(level, frame);
    TraceLabCreatures(level, frame);
}

} // namespace

void AddLabTrace()
{
    LevelTraces::Add(TraceLabWorld);
}

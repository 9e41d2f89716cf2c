/*
 * Writes the state of a space level to stderr as text lines, reading the actors without changing
 * them. AddSpaceTrace hands TraceSpaceWorld to the list of level traces, and each call of that
 * function prints the race first and the boss second. TraceSpace builds one long line from several
 * prints, then passes on to the rival and scenery lines. Those depend on a rocket being found,
 * while the boss trace is called either way.
 */
#include "ai/space/SpaceTrace.h"
#include "ai/space/boss/MindrookTrace.h"
#include "ai/framework/CState.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/space/objects/CSpaceObject.h"
#include "ai/space/rings/CSpaceRing.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyCollide.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyCollide.h"
#include "ai/space/rocket/states/CWormStateFlyDie.h"
#include "ai/space/rocket/states/CWormStateFlyInit.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/rocket/states/CWormStateFlyLose.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/rocket/states/CWormStateFlyWin.h"
#include "ai/space/scenery/CSpaceCloudBase.h"
#include "ai/space/scenery/CSpaceStar.h"
#include "ai/framework/FirstActorOf.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LevelTraces.h"
#include "ai/framework/NamedState.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* FlyWormStateName(const CState* state)
{
    // States are singletons, so a state is recognised by its address alone. The table is local, so
    // the pointers are fetched on each call and not during static initialisation.
    const NamedState names[] = {
        {CWormStateFlyInit::GetSingletonPtr(), "init"},
        {CWormStateFlyNormal::GetSingletonPtr(), "normal"},
        {CWormStateFlyCollide::GetSingletonPtr(), "collide"},
        {CWormStateFlyInvincible::GetSingletonPtr(), "shield"},
        {CWormStateFlyWin::GetSingletonPtr(), "win"},
        {CWormStateFlyLose::GetSingletonPtr(), "lose"},
        {CWormStateFlyDie::GetSingletonPtr(), "die"},
    };
    return NameOfState(state, names);
}

// The rival, the rings and the background of the race, a line each.
void TraceSpaceRivalAndScenery(IActorLevel& level, int frame)
{
    // The cast gives null both when there is no rival and when the rival is of another class; the
    // line is then left out, but the scenery line below still follows.
    if (const CSpaceMindRook* rook = dynamic_cast<const CSpaceMindRook*>(level.GetSpaceRival())) {
        const CState* state = rook->GetCurrentState();
        const char* name = state == CSpaceMindRookStateFlyNormal::GetSingletonPtr()    ? "normal"
                           : state == CSpaceMindRookStateFlyCollide::GetSingletonPtr() ? "collide"
                                                                                        : "other";
        std::fprintf(stderr,
                     "space rival: frame %d state %s anim %d distance %.1f angle %.4f speed %.1f arrive %u scale %.3f "
                     "at %.1f %.1f\n",
                     frame, name, rook->m_curAnim, static_cast<double>(rook->m_trackDistance),
                     static_cast<double>(rook->m_trackAngle), static_cast<double>(rook->m_speed), rook->m_arriveTime,
                     static_cast<double>(rook->m_viewScale[0]), static_cast<double>(rook->m_viewPos[0][0]),
                     static_cast<double>(rook->m_viewPos[0][1]));
    }
    // 256 is one more than an alpha byte can hold, so a printed 256 means that no active ring with
    // a positive scale was found.
    int rings = 0, finals = 0, minAlpha = 256, clouds = 0, stars = 0;
    for (vuz::u32 i = 0; i < level.GetActorList().size(); ++i) {
        const CActor* actor = level.GetActorList()[i];
        if (!actor->m_bActive)
            continue;
        if (const CSpaceRing* ring = dynamic_cast<const CSpaceRing*>(actor)) {
            ++rings;
            finals += ring->m_curAnim == CSpaceRing::ANIM_FINAL_RING ? 1 : 0;
            // Rings without a positive scale still count in the total but cannot set the minimum.
            // The alpha is the top byte of the first colour: 0x80FFFFFF gives 128.
            if (ring->m_scale > 0.0f)
                minAlpha = std::min(minAlpha, static_cast<int>(ring->m_renderFX.m_colors[0] >> 24));
        }
        clouds += dynamic_cast<const CSpaceCloudBase*>(actor) ? 1 : 0;
        stars += dynamic_cast<const CSpaceStar*>(actor) ? 1 : 0;
    }
    std::fprintf(stderr, "space scenery: frame %d rings %d final %d faintest %d clouds %d stars %d\n", frame, rings,
                 finals, minAlpha, clouds, stars);
}

// In a space race: the game clock, the first rocket's state, animation,
// place, whether it shows (blinking included), track angle, distance and
// speed, flame animation, shield shown, invulnerable time, arrival, win
// and finish step; the objects in play, those shown whole with the
// nearest one's kind, scale and place, the fragments shown; the HUD's
// bubbles and shield charges of player 0; in a split race the second
// rocket's state, animation, place, whether it shows, distance and angle.
void TraceSpace(IActorLevel& level, int frame)
{
    const CFlyWorm* rocket = FirstActorOf<CFlyWorm>(level);
    // Leaving here also skips the rival and scenery lines, because they are called from the end of
    // this function.
    if (!rocket)
        return;
    const AnimObject2D* flame = rocket->m_pRocketEmitter;
    // This print has no line break: the parts below continue the same line, and the lone break
    // near the end closes it. An early return in between would run this line into the next one. A
    // missing timer prints as time 0 and a missing flame as animation -1.
    std::fprintf(stderr,
                 "space: frame %d time %u rocket %s anim %d at %.1f %.1f visible %d angle %.4f distance %.1f speed %.1f "
                 "flame %d shield %d invincible %.2f arrived %d won %d step %d",
                 frame, Root::GetSingleton()->m_timer ? Root::GetSingleton()->m_timer->GetCurrentTime() : 0u,
                 FlyWormStateName(rocket->GetCurrentState()), rocket->m_curAnim, rocket->m_pos.X, rocket->m_pos.Y,
                 rocket->m_visible && rocket->IsBlinkShown() ? 1 : 0, static_cast<double>(rocket->m_trackAngle),
                 static_cast<double>(rocket->m_trackDistance), static_cast<double>(rocket->m_speed),
                 flame ? flame->m_curAnim : -1, rocket->m_pShield && rocket->m_pShield->m_visible ? 1 : 0,
                 static_cast<double>(rocket->m_invincibleTime), rocket->m_bArrived ? 1 : 0, rocket->m_bWon ? 1 : 0,
                 rocket->m_finishStep);
    int active = 0;
    int whole = 0;
    int fragments = 0;
    const CSpaceObject* nearest = nullptr;
    for (vuz::u32 i = 0; i < level.GetActorList().size(); ++i) {
        const CSpaceObject* object = dynamic_cast<const CSpaceObject*>(level.GetActorList()[i]);
        if (!object || !object->m_bActive)
            continue;
        // Counted before the filters below, so active can exceed whole. Five active objects, one
        // of them collided with three visible pieces and another of scale 0, give active 5, whole
        // 3, fragments 3.
        ++active;
        // An accelerator's halo is one of its pieces too.
        for (vuz::u32 p = 0; object->m_bCollided && p < object->m_pieces.size(); ++p)
            fragments += object->m_pieces[p]->m_visible ? 1 : 0;
        // Collided objects have given their fragments by now, and those of scale 0 or less are not
        // showing; neither may become the nearest.
        if (object->m_bCollided || object->m_scale <= 0.0f)
            continue;
        ++whole;
        // The greater track distance counts as nearer, and a tie keeps the object found first: of
        // 10, 30 and 30 the second is chosen.
        if (!nearest || object->m_trackDistance > nearest->m_trackDistance)
            nearest = object;
    }
    std::fprintf(stderr, "; objects active %d whole %d fragments %d", active, whole, fragments);
    if (nearest)
        std::fprintf(stderr, " nearest kind %d scale %.3f at %.1f %.1f", nearest->m_classId,
                     static_cast<double>(nearest->m_scale), nearest->m_pos.X, nearest->m_pos.Y);
    const CSpaceHUDObject* hud = level.GetSpaceHUDObject(0);
    // -1 marks a missing HUD, which a count of 0 would hide.
    std::fprintf(stderr, "; bubbles %d shields %d", hud ? hud->m_bonusCount[0] : -1, hud ? hud->m_shieldCount[0] : -1);
    // A split race: the second rocket too.
    const CFlyWorm* second =
        level.GetMainPlayerCount() > 1 ? dynamic_cast<const CFlyWorm*>(level.GetMainPlayer(1)) : nullptr;
    // Null in a race for one, and also when player 1 is not a CFlyWorm. The first rocket is
    // searched for among the actors, but this one is taken from its player slot.
    if (second)
        std::fprintf(stderr, "; second %s anim %d at %.1f %.1f visible %d distance %.1f angle %.4f",
                     FlyWormStateName(second->GetCurrentState()), second->m_curAnim, second->m_pos.X, second->m_pos.Y,
                     second->m_visible && second->IsBlinkShown() ? 1 : 0, static_cast<double>(second->m_trackDistance),
                     static_cast<double>(second->m_trackAngle));
    std::fprintf(stderr, "\n");
    TraceSpaceRivalAndScenery(level, frame);
}

void TraceSpaceWorld(IActorLevel& level, int frame)
{
    // The race goes first and may print nothing; TraceMindrook does not depend on its outcome.
    TraceSpace(level, frame);
    TraceMindrook(level, frame);
}

} // namespace

void AddSpaceTrace()
{
    // Only registers the function: nothing is printed until the list calls it with a level and a
    // frame number.
    LevelTraces::Add(TraceSpaceWorld);
}

/*
 * Plays out a hit by an obstacle: the rocket slows down, flashes and shakes the screen, and
 * returns to normal racing once its animation has ended. Enter starts the effects, Update creeps
 * along the track and stops the shake, and Exit clears what must not outlast the state. There is
 * no steering here and no finish check, so a finish line passed while creeping is noticed only
 * after the return to Normal.
 */
#include "ai/space/rocket/states/CWormStateFlyCollide.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

namespace {
// Seconds between shake stops.
const float SHAKE_PERIOD = 0.1f;
const float CREEP_FACTOR = 10.0f;

void Shake(bool on)
{
    if (IActorLevel* level = IActorLevel::Current())
        level->ShakeScreen(on);
}
} // namespace

bool CWormStateFlyCollide::Init()
{
    m_checkFuncs.push_back(CheckChange2Normal);
    m_shakeTime = 0.0f;
    return true;
}

bool CWormStateFlyCollide::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateFlyCollide::Enter(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    hero->ResetEffectAndSpeed();
    hero->SetAnimation(CFlyWorm::ANIM_COLLIDE_START, 1, true);
    // The speed stays at this tenth until CheckChange2Normal restores it.
    hero->m_speed = SPACE_WORM_NORMAL_SPEED / CREEP_FACTOR;
    hero->m_acceleration = 0.0f;
    hero->m_bCollideEffect = true;
    if (AnimObject2D* flash = hero->m_pCollideEffect) {
        flash->m_visible = true;
        flash->SetAnimation(0, 1, true);
        flash->m_pos = vuz::core::vector3df(hero->m_pos.X, hero->m_pos.Y, 0.0f);
    }
    Shake(true);
}

void CWormStateFlyCollide::Exit(CStateMachine* machine)
{
    CFlyWorm::CastPointer(machine)->m_bCollideEffect = false;
    Shake(false);
    // Enter does not reset the timer, so it has to be zero again when the state is left.
    m_shakeTime = 0.0f;
}

void CWormStateFlyCollide::Update(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    const float dt = static_cast<float>(FrameIntervalTime()) / 1000.0f;
    // This state advances the distance itself, since it does not call UpdatePosAndSpeed as the
    // racing states do.
    hero->m_trackDistance += dt * hero->m_speed;
    hero->SetFace2(hero->m_trackAngle <= SpaceTrack::PI / 2.0f);
    const float low = WORM_FLY_ANGLE[4] * vuz::core::DEGTORAD;
    // The bottom of the circle is pi/2, so the sides lie at 0 and pi. Angles within low of either
    // side, or beyond it, take the low animation.
    const bool nearEdge = hero->m_trackAngle <= low || hero->m_trackAngle >= SpaceTrack::PI - low;
    const int anim = nearEdge ? CFlyWorm::ANIM_COLLIDE_LOW : CFlyWorm::ANIM_COLLIDE_SIDE;
    // Set only when it differs: a restart on each frame would keep the animation from ending, and
    // the way back to Normal waits for that end.
    if (hero->m_curAnim != anim)
        hero->SetAnimation(anim, 1, true);
    CWormState::Update(machine);
    if (AnimObject2D* flash = hero->m_pCollideEffect)
        if (flash->HasEnded())
            flash->m_visible = false;
    m_shakeTime += dt;
    // With frames of 33 ms the sum reaches 0.132 on the fourth frame and the shake stops. Further
    // stops follow at the same pace while the state lasts.
    if (m_shakeTime >= SHAKE_PERIOD) {
        m_shakeTime = 0.0f;
        Shake(false);
    }
}

CState* CWormStateFlyCollide::CheckChange2Normal(CStateMachine* machine)
{
    CFlyWorm* hero = CFlyWorm::CastPointer(machine);
    if (!hero->HasEnded())
        return nullptr;
    // Normal's Enter only clears its steering buffer, so the racing speed has to be restored
    // before the switch.
    hero->m_speed = SPACE_WORM_NORMAL_SPEED;
    return CWormStateFlyNormal::GetSingletonPtr();
}

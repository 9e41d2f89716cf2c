/*
 * Drives the opponent one frame at a time, keeping all its state in the CSnot passed in. Update
 * first obtains a chase height from the concrete round, then runs the spin, chase and throw-back
 * steps that apply, and last the phase cycle, whose tests on height and speed decide the vertical
 * acceleration. Phase changes made in that cycle go through LeavePhase, which wraps them in two
 * hooks for the round. World Y grows downward, so a positive vertical speed is a fall.
 */
#include "ai/bungee/snot/CSnotRoundState.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"
#include "common/runtime/Root.h"
#include "utility/Math.h"

#include <cmath>

namespace {

// The cast drops the fraction towards zero, so limits tested on the result are a little wider than
// they look: 49.9 still counts as 49.
int Truncated(float v)
{
    return static_cast<int>(v);
}

// The hop's speed, turned back when the hop would end outside the arena's
// middle; otherwise the next hop goes the other way.
void AimHop(CSnot& snot)
{
    // Needs m_nNextHop (ms) and m_v.X (px/s) already set for the new hop. From X 1400, 400 ms at
    // 400 px/s would end at 1560, past SPIN_RIGHT_X, so the hop runs left instead.
    const float end = snot.m_pos.X + static_cast<float>(snot.m_nNextHop) * snot.m_v.X / 1000.0f;
    if (end <= CSnot::SPIN_LEFT_X || end >= CSnot::SPIN_RIGHT_X)
        snot.m_v.X = -snot.m_v.X;
    else
        snot.m_fHopSpeed = -snot.m_fHopSpeed;
}

} // namespace

void CSnotRoundState::Enter(CStateMachine* machine)
{
    CSnot* snot = CSnot::CastPointer(machine);
    const IActorLevel* level = IActorLevel::Current();
    if (level) {
        const bool second = level->GetMainPlayerCount() >= 2 && level->IsMainPlayerGameOver(0);
        snot->m_pTarget = level->GetMainPlayer(second ? 1 : 0);
    }
    snot->m_nPhase = BUNGEE_PHASE_FALL;
    snot->m_bSpinning = false;
    snot->SetAnimation(CSnot::ANIM_FALL, -1, true);
    snot->SetA(0.0f, 2000.0f);
    snot->SetV(0.0f, 0.0f);
    snot->SetPosition(CSnot::HOME_X, CSnot::START_Y, 0.0f);
}

void CSnotRoundState::Update(CStateMachine* machine)
{
    CSnot* snot = CSnot::CastPointer(machine);
    CBungeeWorm* hero = snot->GetTargetHero();
    if (!hero)
        return;
    const unsigned dt = FrameIntervalTime();
    // Kept before any step changes the speed, because the spin and the throw-back both judge the
    // motion the frame began with.
    const float vx0 = snot->m_v.X;
    const float ty = ChaseHeight(*snot, *hero, snot->m_v.Y);
    if (snot->m_bSpinning)
        UpdateSpin(*snot, *hero, ty, vx0, dt);
    if (snot->m_bChasing && !snot->m_bBumped)
        UpdateChase(*snot, *hero, ty);
    if (snot->m_bBumped)
        UpdateBump(*snot, *hero, ty, vx0, dt);
    UpdatePhase(*snot, *hero, ty, dt);
    snot->Restrict();
    CActorState::Update(machine);
}

void CSnotRoundState::UpdateSpin(CSnot& snot, CBungeeWorm& hero, float ty, float vx0, unsigned dt)
{
    snot.m_nHopTimer += static_cast<int>(dt);
    snot.m_nDropTimer += static_cast<int>(dt);
    if (snot.m_nDropTimer > SPIN_DROP_INTERVAL) {
        snot.m_nDropTimer = 0;
        // Past the last slot the drops in use are given up.
        int index = snot.m_nDropCount;
        // With m_nDropCount at 98, slot 98 is filled and the count becomes 99; the next drop then
        // goes to slot 0 and the count restarts at 1.
        if (index + 1 > CSnot::DROP_COUNT - 1)
            index = 0;
        snot.m_nDropCount = index + 1;
        const int anim = CSnot::RandomDropAnim();
        const float side = static_cast<float>(Math::Rand() % 20 - 10);
        float up = 0.0f;
        // The vertical part points against the travel and outweighs the random sideways part, so
        // the drops trail behind.
        if (snot.m_v.Y > 0.0f)
            up = -40.0f;
        else if (snot.m_v.Y < 0.0f)
            up = 40.0f;
        else
            up = static_cast<float>(Math::Rand() % 20 - 10);
        // A tenth of a second of travel ahead: falling at 2000 px/s, the drop starts 200 px lower.
        const vuz::core::vector2df at(snot.m_pos.X, snot.m_pos.Y + 0.1f * snot.m_v.Y);
        snot.SprayDrop(index, anim, vuz::core::vector2df(side, up), SPIN_DROP_DELAY, at);
        snot.SetDropSpeedForPhase();
    }
    if (snot.m_nHopTimer >= snot.m_nNextHop) {
        snot.m_nHopTimer = 0;
        snot.m_nNextHop = 300 + Math::Rand() % 300;
        ++snot.m_nHopCount;
        // A creature without sideways speed gets the hop speed at once; a moving one either hops
        // on or pauses, by a random draw.
        snot.m_v.X = (vx0 == 0.0f || Math::Rand() % 2) ? snot.m_fHopSpeed : 0.0f;
        AimHop(snot);
        if (snot.m_nHopCount == snot.m_nHopsPerSpin) {
            snot.SetAnimation(snot.m_v.Y > 0.0f ? CSnot::ANIM_SPIN_END_DOWN : CSnot::ANIM_SPIN_END_UP, 1, true);
            snot.m_v.X = 0.0f;
            snot.m_nHopCount = 0;
            // The large negative value keeps the hop timer below m_nNextHop, so no further hop
            // starts, and also marks the spin as finishing.
            snot.m_nHopTimer = SPIN_OVER;
        }
    }
    // True from 51 ms after the last hop, when the timer has climbed from -60000 to -59949. The
    // upper bound keeps the ordinary, non-negative hop times out.
    const bool settled = snot.m_nHopTimer >= SPIN_OVER + 51 && snot.m_nHopTimer <= -1;
    if (snot.HasEnded() || settled) {
        snot.m_bSpinning = false;
        // Runs before AfterRecovery, which reads m_nPhase afresh, so a phase changed by the
        // round's hook decides the animation that follows.
        OnSpinEnd(snot, hero, ty);
        AfterRecovery(snot);
    }
}

void CSnotRoundState::UpdateBump(CSnot& snot, CBungeeWorm& hero, float ty, float vx0, unsigned dt)
{
    snot.m_nBumpTimer += static_cast<int>(dt);
    const int vx = Truncated(vx0);
    // Sideways motion ends when it is nearly spent or already runs against the bounce direction;
    // otherwise a remaining acceleration could carry the creature back the way it came.
    if ((vx >= -49 && vx <= 49) || vx0 * snot.m_vBounceDir.X < 0.0f) {
        snot.m_v.X = 0.0f;
        snot.m_a.X = 0.0f;
    }
    if (snot.m_nBumpTimer <= BUMP_TIME)
        return;
    snot.m_bBumped = false;
    OnBumpEnd(snot, hero, ty);
    // Tested after OnBumpEnd because the hook may change the phase. A creature already in the
    // water keeps its animation.
    if (!CSnot::IsOutPhase(snot.m_nPhase)) {
        AfterRecovery(snot);
    } else if (snot.m_nPhase == BUNGEE_PHASE_SNAPPED) {
        snot.SetAnimation(CSnot::ANIM_SNAPPED_FALL, -1, true);
        snot.playSound("SFX/SCREAMLOW", true, true, false, 0);
    }
}

void CSnotRoundState::AfterRecovery(CSnot& snot)
{
    const int p = snot.m_nPhase;
    const bool down = p == BUNGEE_PHASE_FALL || p == BUNGEE_PHASE_COAST || p == BUNGEE_PHASE_STRETCH ||
                      p == BUNGEE_PHASE_TOP;
    snot.SetAnimation(down ? CSnot::ANIM_FALL : CSnot::ANIM_CLIMB, -1, true);
    if (p == BUNGEE_PHASE_TOP)
        snot.m_nPhase = BUNGEE_PHASE_FALL;
    // Tests the phase copied on entry. The climb starts from the present speed, whereas LeavePhase
    // would derive one from the hero's.
    if (p == BUNGEE_PHASE_BOTTOM && ClimbsAfterBump()) {
        snot.m_nPhase = BUNGEE_PHASE_CLIMB;
        snot.m_a.Y = -2400.0f;
    }
}

void CSnotRoundState::LeavePhase(CSnot& snot, CBungeeWorm& hero, int next, float ty)
{
    const int from = snot.m_nPhase;
    // This hook still sees the old phase in m_nPhase; the one at the end sees the new phase and
    // can override the speeds set in between.
    BeforeLeavingPhase(snot, hero, from, ty);
    snot.m_nPhase = next;
    switch (next) {
    case BUNGEE_PHASE_COAST:
    case BUNGEE_PHASE_RISE:
        snot.m_a.Y = 0.0f;
        if (next == BUNGEE_PHASE_RISE && SetsClimbSpeed())
            snot.m_v.Y = -CSnot::CLIMB_SPEED;
        break;
    case BUNGEE_PHASE_STRETCH:
        // Braking at v²/(2d) stops the fall over d = 2052 px, half of ROPE_BRAKE_SPAN and exactly
        // the way from STRETCH_Y to BOTTOM_Y. Arriving at 2865 px/s gives about -2000 px/s².
        snot.m_a.Y = -snot.m_v.Y * snot.m_v.Y / CSnot::ROPE_BRAKE_SPAN;
        break;
    case BUNGEE_PHASE_SLACK:
        // The same braking for the upward stroke: entering at -3150 px/s gives about 2418 px/s²
        // and a stop near START_Y.
        snot.m_a.Y = snot.m_v.Y * snot.m_v.Y / CSnot::ROPE_BRAKE_SPAN;
        break;
    case BUNGEE_PHASE_BOTTOM:
        snot.m_v.Y = 0.0f;
        snot.m_a.Y = 0.0f;
        if (!snot.m_bBumped && !snot.m_bSpinning)
            snot.SetAnimation(CSnot::ANIM_BOTTOM, 1, true);
        break;
    case BUNGEE_PHASE_CLIMB:
        // Starts 1500 px/s behind the hero's climb: a hero at -3000 gives -1500, and the
        // acceleration then makes up speed.
        snot.m_v.Y = hero.m_v.Y + 1500.0f;
        snot.m_a.Y = -2400.0f;
        break;
    case BUNGEE_PHASE_TOP:
        snot.m_v.Y = 0.0f;
        if (!snot.m_bBumped && !snot.m_bSpinning)
            snot.SetAnimation(CSnot::ANIM_TOP, 1, true);
        break;
    case BUNGEE_PHASE_FALL:
        snot.m_a.Y = 2000.0f;
        if (!snot.m_bBumped)
            snot.SetAnimation(CSnot::ANIM_FALL, -1, true);
        break;
    default:
        break;
    }
    AfterLeavingPhase(snot, hero, from, ty);
}

void CSnotRoundState::UpdatePhase(CSnot& snot, CBungeeWorm& hero, float ty, unsigned dt)
{
    const float y = snot.m_pos.Y;
    const float vy = snot.m_v.Y;
    // The case is chosen once, so a frame makes at most one phase change here, even if the new
    // phase's condition already holds.
    switch (snot.m_nPhase) {
    case BUNGEE_PHASE_FALL:
        if (y > CSnot::COAST_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_COAST, ty);
        break;
    case BUNGEE_PHASE_COAST:
        if (y > CSnot::STRETCH_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_STRETCH, ty);
        break;
    case BUNGEE_PHASE_STRETCH:
        // The speed test catches a stroke that stops short, before the braking turns it upward;
        // the height test catches one that overshoots.
        if (vy < 50.0f || y > CSnot::BOTTOM_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_BOTTOM, ty);
        break;
    case BUNGEE_PHASE_BOTTOM:
        if (snot.HasEnded() && !snot.m_bBumped)
            snot.SetAnimation(CSnot::ANIM_CLIMB, -1, true);
        if (hero.m_v.Y < 0.0f)
            LeavePhase(snot, hero, BUNGEE_PHASE_CLIMB, ty);
        break;
    case BUNGEE_PHASE_CLIMB:
        if (y < CSnot::STRETCH_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_RISE, ty);
        break;
    case BUNGEE_PHASE_RISE:
        if (y < CSnot::COAST_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_SLACK, ty);
        break;
    case BUNGEE_PHASE_SLACK:
        if (vy > -50.0f || y < CSnot::START_Y)
            LeavePhase(snot, hero, BUNGEE_PHASE_TOP, ty);
        break;
    case BUNGEE_PHASE_TOP:
        // Leaving needs both the finished animation and a falling hero; until then the creature
        // copies the hero's vertical speed.
        if (snot.HasEnded() && hero.m_v.Y > 0.0f)
            LeavePhase(snot, hero, BUNGEE_PHASE_FALL, ty);
        else
            snot.m_v.Y = hero.m_v.Y;
        break;
    case BUNGEE_PHASE_SNAPPED:
        if (y > CSnot::WATER_Y) {
            snot.m_nPhase = BUNGEE_PHASE_DONE;
            snot.SetV(0.0f, 0.0f);
            snot.SetA(0.0f, 0.0f);
            snot.SetAnimation(CSnot::ANIM_IN_WATER, 1, true);
            snot.m_nFinishTimer = 0;
            snot.playSound("SFX/DRIP5", true, true, true, 0);
        }
        break;
    case BUNGEE_PHASE_DONE:
        snot.m_nFinishTimer += static_cast<int>(dt);
        // Neither the timer nor the phase is reset here, so EndOfRound is called again on each
        // later update that gets this far; overrides must allow for that.
        if (snot.m_nFinishTimer > CSnot::FINISH_TIME)
            EndOfRound(snot);
        break;
    default:
        break;
    }
}

void CSnotRoundState::EndOfRound(CSnot& snot)
{
    snot.m_bRemoved = true;
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    level->EndRound();
    level->RequestRoundReset();
}

bool CSnotRoundState::Arrive(CSnot& snot, CBungeeWorm& hero, float ty)
{
    // The product is positive only when both move the same way, so a hero at rest vertically never
    // ends the chase.
    if (std::abs(Truncated(snot.m_pos.Y - ty)) > CHASE_NEAR || snot.m_v.Y * hero.m_v.Y <= 0.0f)
        return false;
    snot.m_bChasing = false;
    snot.SetV(0.0f, hero.m_v.Y);
    snot.SetA(0.0f, hero.m_a.Y);
    return true;
}

void CSnotRoundState::MatchHeight(CSnot& snot, CBungeeWorm& hero, float ty, bool boosts)
{
    const float heroVy = hero.m_v.Y;
    // Unlike Arrive, this also accepts a zero speed on either side.
    if (std::abs(Truncated(snot.m_pos.Y - ty)) <= CHASE_NEAR && snot.m_v.Y * heroVy >= 0.0f) {
        snot.m_v.Y = heroVy;
        // The boost is taken off the copied speed, so a boosting hero gains 200 px/s on the
        // opponent.
        if (boosts && hero.m_bDownBoost)
            snot.m_v.Y -= 200.0f;
        else if (boosts && hero.m_bUpBoost)
            snot.m_v.Y += 200.0f;
    }
    // Applies at any distance and replaces the boost adjustment. Falling with the hero at 2000
    // px/s but already below ty, the creature drops to 1700 until the height catches up with it.
    if (snot.m_v.Y > 0.0f && snot.m_pos.Y > ty)
        snot.m_v.Y = heroVy - 300.0f;
    else if (snot.m_v.Y < 0.0f && snot.m_pos.Y < ty)
        snot.m_v.Y = heroVy + 300.0f;
}

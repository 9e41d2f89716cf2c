/*
 * Runs the hero's rope cycle: fall, coast, stretch, rest at the bottom, rise, slack, rest at the
 * top and fall again, with a snapped rope or a bite leading out of it. Each Update first applies
 * the keys, then ends throw-backs and dashes, then moves m_nPhase on by height, speed or time, and
 * last pulls a second player's hero back towards the view. m_bControl is the lock between these
 * steps: a dash or a throw-back takes the keys away, and its end gives them back. Y grows
 * downwards, so rising speeds are negative.
 */
#include "ai/bungee/worm/CWormStateBungee.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int DASH_KEYS = GAME_KEY_SHOOT | GAME_KEY_JUMP | GAME_KEY_WHIP;
// A dash or a throw-back has ended once the sideways speed is this small.
const float DASH_STOP_SPEED = 40.0f;
const int BOUNCE_STOP_SPEED = 49;
const float STOP_SPEED = 50.0f;
// Two heroes farther apart than this end their boosts.
const int BOOST_MAX_DISTANCE = 1100;
// The follower is dragged along once this far from the view's centre, and
// kept within the cycle's marks.
const float CHASE_DISTANCE = 500.0f;
const float CHASE_SPEED = 100.0f;
const float CHASE_TOP_Y = 250.0f;
const float CHASE_BOTTOM_Y = 8900.0f;
const unsigned FADE_OUT_MS = 1000;
const unsigned FADE_IN_MS = 500;

bool InPhases(int phase, std::initializer_list<int> phases)
{
    for (int p : phases)
        if (p == phase)
            return true;
    return false;
}

FadeInOut* Fader()
{
    return Root::GetSingleton()->m_fader;
}

void PlayLevelSound(const char* name)
{
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(name, 0, true);
}

// The first opponent in play, or null.
CSnot* FindOpponent(IActorLevel& level)
{
    vuz::core::array<CActor*>& actors = level.GetActiveActorList();
    // The first actor with the class id ends the search, even if the dynamic_cast then yields
    // null.
    for (unsigned i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_classId == CSnot::CLASS_ID)
            return dynamic_cast<CSnot*>(actors[i]);
    return nullptr;
}

} // namespace

void CWormStateBungee::Enter(CStateMachine* machine)
{
    CBungeeWorm* worm = CBungeeWorm::CastPointer(machine);
    worm->m_nPhase = BUNGEE_PHASE_FALL;
    worm->m_bDashing = false;
    worm->m_bDashRight = false;
    worm->m_bRestartedByDash = false;
    worm->m_bBouncing = false;
    worm->m_bUpBoost = false;
    worm->m_bDownBoost = false;
    worm->m_bLeftHeld = false;
    worm->m_bRightHeld = false;
    worm->m_nBounceTimer = 0;
    // From 50 the budget leaves 150 px for the up key and 100 px for the down key. At 200 px/s a
    // single player's first boost lasts about 0.75 s upwards or 0.5 s downwards.
    worm->m_fCameraOffset = CBungeeWorm::BOOST_BUDGET_START;
    worm->SetFace2(false);
    worm->SetAnimation(CBungeeWorm::ANIM_FALL, -1, true);
    worm->SetA(0.0f, CBungeeWorm::FALL_ACCEL);
    worm->SetV(0.0f, 0.0f);
    // Replaces the start position set by ResetToInitPos, so that two heroes start 300 px apart
    // instead of on top of each other.
    const float x = worm->m_playerIndex == 1 ? CBungeeWorm::START_X_SECOND : CBungeeWorm::START_X;
    worm->SetPosition(x, CBungeeWorm::TOP_Y, 0.0f);
}

void CWormStateBungee::Update(CStateMachine* machine)
{
    CBungeeWorm* worm = CBungeeWorm::CastPointer(machine);
    const unsigned dt = worm->GetFrameInterval();
    // With the rope snapped or the round over, the keys no longer move the hero.
    if (worm->m_nPhase != BUNGEE_PHASE_SNAPPED && worm->m_nPhase != BUNGEE_PHASE_DONE)
        MoveWormAndCamera(machine, dt);
    const float y = worm->m_pos.Y;
    vuz::core::vector2df& v = worm->m_v;
    vuz::core::vector2df& a = worm->m_a;

    if (worm->m_bBouncing) {
        worm->m_nBounceTimer += static_cast<int>(dt);
        if (worm->m_nBounceTimer > CBungeeWorm::BOUNCE_CONTROL_TIME)
            worm->m_bControl = true;
        // Out of the rope's cycle the hero keeps its pose: a bitten hero
        // thrown against a wall stays bitten.
        const bool inCycle = !InPhases(worm->m_nPhase, {BUNGEE_PHASE_SNAPPED, BUNGEE_PHASE_DONE});
        if (worm->HasEnded() && inCycle)
            worm->SetFlyAnimation();
        const int vx = static_cast<int>(v.X);
        // The brake is a constant acceleration: left on after the hero has stopped, it would push
        // it back towards where it came from.
        if (vx >= -BOUNCE_STOP_SPEED && vx <= BOUNCE_STOP_SPEED) {
            v.X = 0.0f;
            a.X = 0.0f;
        }
        if (worm->m_nBounceTimer > CBungeeWorm::BOUNCE_END_TIME) {
            worm->m_bBouncing = false;
            worm->m_bControl = true;
            v.X = 0.0f;
            a.X = 0.0f;
            // In these two phases no acceleration acts on the height, so a push would alter the
            // speed for the rest of the stroke. A push of 400 with a direction of 0.5 downwards is
            // undone by subtracting 200. Wall hits set m_fPushSpeed to 0, so nothing changes after
            // them.
            if (InPhases(worm->m_nPhase, {BUNGEE_PHASE_COAST, BUNGEE_PHASE_RISE}))
                v.Y -= worm->m_fPushSpeed * worm->m_vBounceDir.Y;
            // The rests at the top and bottom have poses of their own, which the flying animation
            // would replace.
            if (!InPhases(worm->m_nPhase,
                          {BUNGEE_PHASE_TOP, BUNGEE_PHASE_BOTTOM, BUNGEE_PHASE_SNAPPED, BUNGEE_PHASE_DONE}))
                worm->SetFlyAnimation();
        }
    }

    // At the top rest the dash's end starts the fall (below).
    if (worm->m_bDashing && worm->m_nPhase != BUNGEE_PHASE_TOP && v.X >= -DASH_STOP_SPEED && v.X <= DASH_STOP_SPEED) {
        worm->m_bDashing = false;
        worm->m_bControl = true;
        v.X = 0.0f;
        a.X = 0.0f;
        // The pose follows the stroke: falling on the way down, rising on the way up. At the
        // bottom the landing pose stays.
        if (InPhases(worm->m_nPhase, {BUNGEE_PHASE_FALL, BUNGEE_PHASE_COAST, BUNGEE_PHASE_STRETCH}))
            worm->SetAnimation(CBungeeWorm::ANIM_FALL, -1, true);
        else if (worm->m_nPhase != BUNGEE_PHASE_BOTTOM)
            worm->SetAnimation(CBungeeWorm::ANIM_RISE, -1, true);
    }

    switch (worm->m_nPhase) {
    case BUNGEE_PHASE_FALL:
        // Falling from 350 to 2378 at 2000 px/s^2 gives about 2848 px/s, nearly ROPE_SPEED, so the
        // coast goes on at the rope's usual speed.
        if (y > CBungeeWorm::COAST_Y) {
            worm->m_nPhase = BUNGEE_PHASE_COAST;
            a.Y = 0.0f;
        }
        break;
    case BUNGEE_PHASE_COAST:
        if (y > CBungeeWorm::STRETCH_Y) {
            worm->m_nPhase = BUNGEE_PHASE_STRETCH;
            // Setting the speed anew drops what boosts or pushes added, so the brake fits the
            // distance: 2850 squared over 4056 is about 2003 px/s^2, which stops the hero after
            // 2028 px, at 6772 + 2028 = 8800, the bottom mark.
            v.Y = CBungeeWorm::ROPE_SPEED;
            a.Y = -v.Y * v.Y / CBungeeWorm::ROPE_BRAKE_SPAN;
        }
        break;
    case BUNGEE_PHASE_STRETCH:
        // Either test may come first, as frames move the hero in steps and a boost can still
        // change its speed.
        if (v.Y < STOP_SPEED || y > CBungeeWorm::BOTTOM_Y) {
            worm->m_nPhase = BUNGEE_PHASE_BOTTOM;
            v.Y = 0.0f;
            a.Y = 0.0f;
            worm->m_nPhaseTimer = 0;
            worm->SetAnimation(CBungeeWorm::ANIM_LAND_BOTTOM, 1, true);
            PlayLevelSound("SFX/GRUNT2");
        }
        break;
    case BUNGEE_PHASE_BOTTOM:
        worm->m_nPhaseTimer += static_cast<int>(dt);
        if (worm->m_nPhaseTimer > CBungeeWorm::BOTTOM_REST_TIME) {
            worm->m_nPhase = BUNGEE_PHASE_RISE;
            worm->SetAnimation(CBungeeWorm::ANIM_RISE, -1, true);
            // The rise starts at full speed without acceleration; the hero goes straight from the
            // bottom to this phase and skips BUNGEE_PHASE_CLIMB.
            a.Y = 0.0f;
            v.Y = -CBungeeWorm::ROPE_SPEED;
        }
        break;
    case BUNGEE_PHASE_RISE:
        if (y < CBungeeWorm::COAST_Y) {
            worm->m_nPhase = BUNGEE_PHASE_SLACK;
            // Mirrors the stretch: from 2378 the same brake uses up the speed after 2028 px, at
            // the top mark of 350.
            v.Y = -CBungeeWorm::ROPE_SPEED;
            a.Y = v.Y * v.Y / CBungeeWorm::ROPE_BRAKE_SPAN;
        }
        break;
    case BUNGEE_PHASE_SLACK:
        if (v.Y > -STOP_SPEED || y < CBungeeWorm::TOP_Y)
            ArriveAtTop(worm);
        break;
    case BUNGEE_PHASE_TOP:
        RestAtTop(worm, dt);
        break;
    case BUNGEE_PHASE_SNAPPED:
        if (y > CBungeeWorm::WATER_Y) {
            worm->m_nPhase = BUNGEE_PHASE_DONE;
            worm->SetV(0.0f, 0.0f);
            worm->SetA(0.0f, 0.0f);
            worm->SetAnimation(CBungeeWorm::ANIM_IN_WATER, 1, true);
            // Starting at 2000 leaves about one more second until the removal at 3000. The fade
            // mark of 1500 is already passed, so a single player's fade-out begins in the next
            // update.
            worm->m_nFinishTimer = CBungeeWorm::FINISH_TIME_SNAPPED;
            PlayLevelSound("SFX/DRIP5");
        } else if (v.Y > CBungeeWorm::ROPE_SPEED) {
            // The fall's speed is capped by dropping the acceleration. This removes the sideways
            // brake too, but the end of the throw-back still sets the sideways speed to zero.
            worm->SetA(0.0f, 0.0f);
        }
        break;
    default:
        // A hero in BUNGEE_PHASE_DONE ends up here, whether it was bitten or fell into the water.
        Finish(worm, dt);
        break;
    }

    // Comes after the switch, so a phase and speed copied from the leader replace what this
    // frame's step has set.
    ChaseCamera(machine);
    CActorState::Update(machine);
}

void CWormStateBungee::ArriveAtTop(CBungeeWorm* worm)
{
    if (CBungeeWorm::GetMainPlayerCount() != 2) {
        worm->m_nPhase = BUNGEE_PHASE_TOP;
        worm->SetAnimation(CBungeeWorm::ANIM_ARRIVE_TOP, 1, true);
        worm->m_v.Y = 0.0f;
        worm->m_bRestartedByDash = false;
        worm->m_nPhaseTimer = 0;
        return;
    }
    // Both heroes rest at the top together: this one waits until the other
    // has stopped rising.
    worm->m_v.Y = 0.0f;
    // The phase stays BUNGEE_PHASE_SLACK while waiting. Its test sees a speed of 0 and calls this
    // method again in each update, until the other hero has stopped rising.
    worm->SetA(0.0f, 0.0f);
    worm->m_bRestartedByDash = false;
    // The keys stay off during the wait and the rest; RestAtTop turns them on again as the fall
    // starts.
    worm->m_bControl = false;
    const CBungeeWorm* other = worm->GetOtherHero();
    // Without another bungee hero there is nobody to wait for.
    if (!other || other->m_v.Y >= 0.0f) {
        worm->m_nPhaseTimer = 0;
        worm->SetAnimation(CBungeeWorm::ANIM_ARRIVE_TOP, 1, true);
        worm->m_nPhase = BUNGEE_PHASE_TOP;
    }
}

void CWormStateBungee::RestAtTop(CBungeeWorm* worm, unsigned dt)
{
    worm->m_nPhaseTimer += static_cast<int>(dt);
    const float vx = worm->m_v.X;
    if (worm->m_bDashing && vx >= -DASH_STOP_SPEED && vx <= DASH_STOP_SPEED) {
        // Keeps the timer test below from starting the same fall a second time in this call;
        // ArriveAtTop clears the flag for the next rest.
        worm->m_bRestartedByDash = true;
        worm->m_bDashing = false;
        worm->m_bControl = true;
        worm->m_v.X = 0.0f;
        worm->SetA(0.0f, CBungeeWorm::FALL_ACCEL);
        worm->SetAnimation(CBungeeWorm::ANIM_FALL, -1, true);
        worm->m_nPhase = BUNGEE_PHASE_FALL;
    }
    // If the rest runs out during a dash, the fall starts with the dash still on, and Update ends
    // it later like a dash in flight.
    if (!worm->m_bRestartedByDash && worm->m_nPhaseTimer > CBungeeWorm::TOP_REST_TIME) {
        worm->SetAnimation(CBungeeWorm::ANIM_FALL, -1, true);
        worm->m_nPhase = BUNGEE_PHASE_FALL;
        worm->m_a.Y = CBungeeWorm::FALL_ACCEL;
        worm->m_bControl = true;
    }
}

void CWormStateBungee::Finish(CBungeeWorm* worm, unsigned dt)
{
    worm->m_nFinishTimer += static_cast<int>(dt);
    // A bitten hero may get here with little damage; from now on its rope reads as snapped as
    // well.
    worm->m_nRopeDamage = CBungeeWorm::ROPE_SNAPPED;
    FadeInOut* fader = Fader();
    // The fade covers the whole screen, so it is kept for a single player: with two, the other
    // hero may still be playing.
    if (CBungeeWorm::GetMainPlayerCount() == 1 && worm->m_nFinishTimer > CBungeeWorm::FINISH_FADE_TIME && fader)
        fader->fadeOut(FADE_OUT_MS);
    if (worm->m_nFinishTimer <= CBungeeWorm::FINISH_REMOVE_TIME)
        return;
    worm->m_nFinishTimer = 0;
    worm->m_bRemoved = true;
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const CSnot* opponent = FindOpponent(*level);
    // The round is replayed only while the opponent's rope still holds. If it has reached its
    // maximum damage too, the hero is removed without a reset.
    if (opponent && opponent->m_nRopeDamage != opponent->m_nMaxRopeDamage) {
        level->RequestRoundReset();
        // The other hero on its way out leaves with this one.
        for (int i = 0; i < CBungeeWorm::GetMainPlayerCount(); ++i) {
            CBungeeWorm* other = CBungeeWorm::GetMainPlayerHero(i);
            if (!other || other == worm || other->m_bRemoved)
                continue;
            // Another hero at 2500 ms would ask for a second reset half a second later, so it is
            // removed now. One whose timer passes 3000 ms in this very frame is left to its own
            // Finish.
            if (InPhases(other->m_nPhase, {BUNGEE_PHASE_SNAPPED, BUNGEE_PHASE_DONE}) &&
                other->m_nFinishTimer + static_cast<int>(dt) <= CBungeeWorm::FINISH_REMOVE_TIME) {
                other->m_bRemoved = true;
                other->m_nFinishTimer = 0;
            }
        }
    }
    if (fader)
        fader->fadeIn(FADE_IN_MS);
}

void CWormStateBungee::MoveWormAndCamera(CStateMachine* machine, unsigned dt)
{
    CBungeeWorm* worm = CBungeeWorm::CastPointer(machine);
    vuz::core::vector2df& v = worm->m_v;
    // The budget runs at BOOST_SPEED in both modes, although a boost with two players changes the
    // speed by 600: a frame of 16 ms moves it by 3.2 px.
    const float budgetStep = CBungeeWorm::BOOST_SPEED * static_cast<float>(dt) / 1000.0f;
    if (worm->m_bUpBoost)
        worm->m_fCameraOffset += budgetStep;
    if (worm->m_bDownBoost)
        worm->m_fCameraOffset -= budgetStep;

    if (worm->m_bControl) {
        if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
            v.X = CBungeeWorm::STEER_SPEED;
            worm->m_bRightHeld = true;
            worm->SetFace2(true);
            worm->m_bDashRight = true;
        }
        // Tested after the right key, so left wins when both are held. The direction steered last
        // also decides where a dash goes.
        if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
            v.X = -CBungeeWorm::STEER_SPEED;
            worm->m_bLeftHeld = true;
            worm->SetFace2(false);
            worm->m_bDashRight = false;
        }
    }

    if (CBungeeWorm::GetMainPlayerCount() == 2)
        BoostTwoPlayers(worm);
    else
        BoostOnePlayer(worm);

    if (worm->m_bControl) {
        // The held flag limits the stop to a release of steering; without it a key that is merely
        // up would clear the sideways speed in every frame with control.
        if (worm->m_bRightHeld && CWormBase::IsKeyUp(GAME_KEY_RIGHT)) {
            worm->m_bRightHeld = false;
            v.X = 0.0f;
        }
        if (worm->m_bLeftHeld && CWormBase::IsKeyUp(GAME_KEY_LEFT)) {
            worm->m_bLeftHeld = false;
            v.X = 0.0f;
        }
    }

    if (worm->m_bControl && CWormBase::WasKeyPressed(DASH_KEYS)) {
        const float side = worm->m_bDashRight ? 1.0f : -1.0f;
        if (worm->m_nPhase == BUNGEE_PHASE_TOP) {
            worm->SetAnimation(CBungeeWorm::ANIM_DASH, 1, true);
            // From rest the dash is short: 500 px/s against a brake of 1500 drops to the stop
            // speed of 40 after about 0.31 s, within the top rest of 500 ms.
            v.X = side * CBungeeWorm::DASH_SPEED_AT_REST;
        } else if (worm->m_nPhase == BUNGEE_PHASE_BOTTOM) {
            v.X = side * CBungeeWorm::DASH_SPEED_AT_REST;
        } else {
            // In flight 1500 px/s against the same brake lasts nearly a second and covers about
            // 750 px, unless a wall ends it earlier.
            v.X = side * CBungeeWorm::DASH_SPEED;
            worm->SetAnimation(CBungeeWorm::ANIM_DASH, 1, true);
        }
        worm->m_a.X = -side * CBungeeWorm::DASH_BRAKE;
        worm->m_bDashing = true;
        // Control returns when the dash has slowed down or when a throw-back has run its time.
        worm->m_bControl = false;
    }
}

void CWormStateBungee::BoostOnePlayer(CBungeeWorm* worm)
{
    vuz::core::vector2df& v = worm->m_v;
    const bool atRest = InPhases(worm->m_nPhase, {BUNGEE_PHASE_TOP, BUNGEE_PHASE_BOTTOM});
    if (worm->m_bControl && CWormBase::IsKeyHeld(GAME_KEY_DOWN) && !worm->m_bDownBoost && !atRest) {
        // The boost is added once, as the flag goes on, and taken back once, as it goes off.
        // Without the flag a held key would add 200 px/s in each frame.
        v.Y += CBungeeWorm::BOOST_SPEED;
        worm->m_bDownBoost = true;
    }
    if (worm->m_bControl && CWormBase::IsKeyHeld(GAME_KEY_UP) && !worm->m_bUpBoost && !atRest) {
        v.Y -= CBungeeWorm::BOOST_SPEED;
        worm->m_bUpBoost = true;
    }
    if (worm->m_bControl && worm->m_bDownBoost &&
        (CWormBase::IsKeyUp(GAME_KEY_DOWN) || worm->m_fCameraOffset < CBungeeWorm::BOOST_BUDGET_MIN)) {
        worm->m_bDownBoost = false;
        // The last step can overshoot the limit, for instance to -52; clamping starts the next
        // boost from exactly -50.
        worm->m_fCameraOffset = std::fmax(worm->m_fCameraOffset, CBungeeWorm::BOOST_BUDGET_MIN);
        v.Y -= CBungeeWorm::BOOST_SPEED;
    }
    // Only a boost that is on can end: an exhausted budget alone gives back
    // no speed.
    if (worm->m_bUpBoost && ((worm->m_bControl && CWormBase::IsKeyUp(GAME_KEY_UP)) ||
                             worm->m_fCameraOffset > CBungeeWorm::BOOST_BUDGET_MAX)) {
        // An exhausted budget ends the upward boost even without control, while the downward one
        // above waits until control is back.
        worm->m_bUpBoost = false;
        worm->m_fCameraOffset = std::fmin(worm->m_fCameraOffset, CBungeeWorm::BOOST_BUDGET_MAX);
        v.Y += CBungeeWorm::BOOST_SPEED;
    }
}

void CWormStateBungee::BoostTwoPlayers(CBungeeWorm* worm)
{
    if (!worm->m_bControl)
        return;
    vuz::core::vector2df& v = worm->m_v;
    // The level needs no null test here: the caller has just counted two main players, and without
    // a level the count is 0.
    const CActor* first = IActorLevel::Current()->GetMainPlayer(0);
    const CActor* second = IActorLevel::Current()->GetMainPlayer(1);
    const int distance = first && second ? std::abs(static_cast<int>(first->m_pos.Y - second->m_pos.Y)) : 0;
    // Down can be boosted in the fall, up cannot, and the coast and the rise allow both. A boost
    // is started and ended only within its own phases.
    const bool downPhase = InPhases(worm->m_nPhase, {BUNGEE_PHASE_FALL, BUNGEE_PHASE_COAST, BUNGEE_PHASE_RISE});
    const bool upPhase = InPhases(worm->m_nPhase, {BUNGEE_PHASE_COAST, BUNGEE_PHASE_RISE, BUNGEE_PHASE_CLIMB});
    if (CWormBase::IsKeyHeld(GAME_KEY_DOWN) && !worm->m_bDownBoost && downPhase) {
        v.Y += CBungeeWorm::BOOST_SPEED_TWO_PLAYERS;
        worm->m_bDownBoost = true;
    }
    if (CWormBase::IsKeyHeld(GAME_KEY_UP) && !worm->m_bUpBoost && upPhase) {
        v.Y -= CBungeeWorm::BOOST_SPEED_TWO_PLAYERS;
        worm->m_bUpBoost = true;
    }
    const bool apart = distance > BOOST_MAX_DISTANCE;
    // While the heroes are too far apart, a held key starts the boost above and ends it here in
    // the same call, so the speed stays as it was.
    if (worm->m_bDownBoost && downPhase && (CWormBase::IsKeyUp(GAME_KEY_DOWN) || apart)) {
        worm->m_bDownBoost = false;
        v.Y -= CBungeeWorm::BOOST_SPEED_TWO_PLAYERS;
        worm->m_fCameraOffset = std::fmax(worm->m_fCameraOffset, CBungeeWorm::BOOST_BUDGET_MIN);
    }
    if (worm->m_bUpBoost && upPhase && (CWormBase::IsKeyUp(GAME_KEY_UP) || apart)) {
        worm->m_bUpBoost = false;
        v.Y += CBungeeWorm::BOOST_SPEED_TWO_PLAYERS;
        worm->m_fCameraOffset = std::fmin(worm->m_fCameraOffset, CBungeeWorm::BOOST_BUDGET_MAX);
    }
}

void CWormStateBungee::ChaseCamera(CStateMachine* machine)
{
    CBungeeWorm* worm = CBungeeWorm::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    // Player 0 leads and is not corrected; the other hero follows.
    if (!level || CBungeeWorm::GetMainPlayerCount() != 2 || worm->m_playerIndex == 0)
        return;
    const float cameraY = level->GetCameraCentre().Y;
    const float y = worm->m_pos.Y;
    if (std::fabs(y - cameraY) < CHASE_DISTANCE)
        return;
    const CBungeeWorm* leader = CBungeeWorm::GetMainPlayerHero(0);
    // A leader that rests or has left the cycle gives no stroke to copy.
    if (!leader || InPhases(leader->m_nPhase, {BUNGEE_PHASE_DONE, BUNGEE_PHASE_TOP, BUNGEE_PHASE_BOTTOM,
                                               BUNGEE_PHASE_SNAPPED}))
        return;
    worm->m_nPhase = leader->m_nPhase;
    // The follower takes the leader's stroke with 100 px/s of difference towards the view's
    // centre. Below the centre, with the leader falling at 2850, it falls at 2750; above the
    // centre it would fall at 2950.
    worm->m_v.Y = y > cameraY ? leader->m_v.Y - CHASE_SPEED : leader->m_v.Y + CHASE_SPEED;
    const bool braked = InPhases(leader->m_nPhase, {BUNGEE_PHASE_FALL, BUNGEE_PHASE_STRETCH, BUNGEE_PHASE_CLIMB,
                                                    BUNGEE_PHASE_SLACK});
    // Copying the leader's acceleration keeps that difference constant while the stroke speeds up
    // or brakes.
    worm->m_a.Y = braked ? leader->m_a.Y : 0.0f;
    if (y < CHASE_TOP_Y) {
        // Slack with a speed of 0 meets the arrival test in the next update, so a hero dragged too
        // high goes on to its rest at the top.
        worm->m_nPhase = BUNGEE_PHASE_SLACK;
        worm->m_v.Y = 0.0f;
        worm->m_a.Y = 0.0f;
    } else if (y > CHASE_BOTTOM_Y) {
        // In the same way a stretch with a speed of 0 turns into the rest at the bottom in the
        // next update.
        worm->m_nPhase = BUNGEE_PHASE_STRETCH;
        worm->m_v.Y = 0.0f;
        worm->m_a.Y = 0.0f;
    }
}

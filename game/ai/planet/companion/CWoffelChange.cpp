/*
 * Runs the flight as a chain of animations: fall, transform, transform end, fly, then carry-one if
 * a second hero is to be fetched. Enter chooses the x to return to, Update moves the chain on, and
 * in the two flying animations Fetch chases m_boundActor, posts the capture on contact and reads
 * the answer. The finished catch is left in m_bGrabbed. Y grows downward, so a negative speed
 * rises.
 */
#include "ai/planet/companion/CWoffelChange.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelStaticFunc.h"
#include "common/runtime/Root.h"

namespace {

// The transformation's roar comes at this share of its animation.
const float ROAR_AT = 0.7f;

// The main player's index, or -1.
int IndexOf(const IActorLevel* level, CActor* hero)
{
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i)
        if (level->GetMainPlayer(i) == hero)
            return i;
    return -1;
}

// The first main player by index who is not `except` and, when asked, not game over.
CActor* OtherHero(const IActorLevel* level, CActor* except, bool skipGameOver)
{
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && hero != except && !(skipGameOver && level->IsMainPlayerGameOver(i)))
            return hero;
    }
    return nullptr;
}

// Every main player but the followed one is in play.
bool OthersInPlay(const IActorLevel* level, CActor* followed)
{
    for (int i = 0; i < level->GetMainPlayerCount(); ++i)
        if (level->GetMainPlayer(i) != followed && level->IsMainPlayerGameOver(i))
            return false;
    // A level with no other player also ends here, so Fetch tests the player count itself.
    return true;
}

// Gives the flight its first speed toward the followed hero, starting downward. With both at the
// same x neither branch runs and the old speed stays.
void SteerToHero(CWoffel* woffel)
{
    CActor* hero = woffel->m_boundActor;
    if (!hero)
        return;
    if (hero->m_pos.X > woffel->m_pos.X)
        woffel->SetV(WOFFEL_CHANGE_MOVE_SPEED_X, WOFFEL_CHANGE_MOVE_SPEED_Y);
    else if (hero->m_pos.X < woffel->m_pos.X)
        woffel->SetV(-WOFFEL_CHANGE_MOVE_SPEED_X, WOFFEL_CHANGE_MOVE_SPEED_Y);
}

// Hovers in the band above the followed hero and chases him sideways; the
// facing flag is the opposite of the flight's direction.
void Chase(CWoffel* woffel)
{
    CActor* hero = woffel->m_boundActor;
    if (!hero)
        return;
    // Only the band's edges set the vertical speed. Between them it is kept, so the companion
    // drifts from one edge to the other and turns there.
    if (woffel->m_pos.Y <= woffel->GetMoveRangeUp())
        woffel->m_v.Y = WOFFEL_CHANGE_MOVE_SPEED_Y;
    else if (woffel->m_pos.Y >= woffel->GetMoveRangeDown())
        woffel->m_v.Y = -WOFFEL_CHANGE_MOVE_SPEED_Y;
    // Inside the dead zone the sideways speed and the facing stay as they were, so it flies on
    // past the hero and turns only once it is farther away than the zone. This keeps it from
    // flipping at every small change of x.
    if (woffel->m_pos.X + WOFFEL_CHANGE_MOVE_MINI_X < hero->m_pos.X) {
        woffel->SetFace2(false);
        woffel->m_v.X = WOFFEL_CHANGE_MOVE_SPEED_X;
    } else if (woffel->m_pos.X - WOFFEL_CHANGE_MOVE_MINI_X > hero->m_pos.X) {
        woffel->SetFace2(true);
        woffel->m_v.X = -WOFFEL_CHANGE_MOVE_SPEED_X;
    }
}

// One update either handles the hero's answer or chases, not both: the answer returns early, so no
// new capture is posted in that update.
void Fetch(CWoffel* woffel)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    if (woffel->GetMsg(TQ_MESSAGE_TAG_WORM, CWoffel::SUB_HERO_ANSWER)) {
        CActor* second = OtherHero(level, woffel->m_boundActor, false);
        // The second fetch can start only from ANIM_FLY. It switches to ANIM_CARRY_ONE, so the
        // next answer fails this test and sets m_bGrabbed. With two players in play the first
        // answer redirects the flight and the second completes it; with one player the first
        // completes it.
        if (level->GetMainPlayerCount() > 1 && second && OthersInPlay(level, woffel->m_boundActor)
            && woffel->m_curAnim == CWoffel::ANIM_FLY) {
            woffel->SetAnimation(CWoffel::ANIM_CARRY_ONE, -1, true);
            woffel->playSound("SFX/BIGMON2", true, false, false, 0);
            woffel->m_boundActor = second;
            SteerToHero(woffel);
        } else {
            woffel->m_bGrabbed = true;
        }
        return;
    }
    Chase(woffel);
    // A followed hero who is game over is replaced by the first other one still playing; if there
    // is none, he stays the target.
    if (level->IsMainPlayerGameOver(IndexOf(level, woffel->m_boundActor))) {
        if (CActor* other = OtherHero(level, woffel->m_boundActor, true))
            woffel->m_boundActor = other;
    }
    // Until an answer is read, the capture is posted again on each update in which the two still
    // touch.
    if (woffel->IfChangeToGrab()) {
        // The cast gives null for an actor that is not a main player, and the capture then carries
        // zero damage.
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(woffel->m_boundActor);
        woffel->PostTo(woffel->m_boundActor, CWoffel::SUB_CAPTURE,
                       player ? player->GetDamageFrom(ACTOR_ATTACK_WOFFEL) : 0, 0);
    }
}

} // namespace

bool CWoffelChange::Init()
{
    m_checkFuncs = {CWoffelStaticFunc::ChangeFunctionToGrab};
    return true;
}

void CWoffelChange::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    woffel->SetAnimation(CWoffel::ANIM_FALL, 1, true);
    // A companion hidden by CWoffelBind does not rise; Update shows it and transforms it where it
    // is.
    if (woffel->m_visible)
        woffel->SetV(0.0f, -WOFFEL_CHANGE_UP_SPEED_Y);
    woffel->SetA(0.0f, 0.0f);
    woffel->m_autoAimMask = 0;
    woffel->m_bGroundCheck = false;
    // Chosen before the chase moves the companion, so the return point depends on where it was
    // lost, not on where the hero is caught.
    woffel->m_grabBackX = woffel->GetBackPosition();
}

void CWoffelChange::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_pos.Y <= woffel->GetAfterChangeY() && woffel->m_curAnim == CWoffel::ANIM_FALL) {
        woffel->playSound("SFX/BUBBLES4", true, false, false, 0);
        woffel->SetAnimation(CWoffel::ANIM_TRANSFORM, 1, true);
        woffel->SetV(0.0f, 0.0f);
    }
    if (!woffel->m_visible) {
        woffel->playSound("SFX/BUBBLES4", true, false, false, 0);
        woffel->SetAnimation(CWoffel::ANIM_TRANSFORM, 1, true);
        woffel->m_visible = true;
    }
    if (woffel->m_curAnim == CWoffel::ANIM_TRANSFORM) {
        const float t = woffel->m_animTime;
        const float roar = ROAR_AT * woffel->GetCurrentAnimationTotalTime();
        // True only in the frame that crosses the mark, so the roar plays once. With a total of
        // 1000 and frames of 16 the mark is 700: at 688 it is not reached, at 704 it lies between
        // 688 and 704, and at 720 it is already behind.
        if (t - static_cast<float>(FrameIntervalTime()) < roar && roar <= t)
            woffel->playSound("SFX/BIGMON2", true, false, false, 0);
        if (woffel->HasEnded())
            woffel->SetAnimation(CWoffel::ANIM_TRANSFORM_END, 1, true);
    }
    if (woffel->m_curAnim == CWoffel::ANIM_TRANSFORM_END && woffel->HasEnded()) {
        woffel->SetAnimation(CWoffel::ANIM_FLY, -1, true);
        SteerToHero(woffel);
    }
    if (woffel->m_curAnim == CWoffel::ANIM_FLY || woffel->m_curAnim == CWoffel::ANIM_CARRY_ONE)
        Fetch(woffel);
    CActorState::Update(machine);
}

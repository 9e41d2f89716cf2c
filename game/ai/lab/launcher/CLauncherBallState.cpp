/*
 * Flies a launcher's ball in one of two ways, chosen by the mode of the launcher that owns it.
 * Enter sends it toward the launcher and, for a single ball, adds gravity and looks for its
 * target. Update deals the hits, starts the delayed fall of a rain ball, takes damage and ends the
 * ball. The state is shared, so the fall clock and the target are kept on the ball.
 */
#include "ai/lab/launcher/CLauncherBallState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/lab/launcher/CLauncher.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <algorithm>

namespace {

const int EGG_COCK_CLASS_ID = 97;
// The kind a single ball reports to what it hits.
const int SINGLE_ATTACK_KIND = 2;

CAttachActor* Ball(CStateMachine* machine)
{
    return static_cast<CAttachActor*>(static_cast<CActor*>(machine));
}

// A ball without a launcher counts as a rain ball.
bool IsSingle(CAttachActor* ball)
{
    const CLauncher* launcher = CLauncher::OwnerOf(ball);
    return launcher && launcher->m_mode == CLauncher::MODE_SINGLE;
}

CActor* FirstEggCock()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return nullptr;
    vuz::core::array<CActor*>& actors = level->GetActorList();
    for (vuz::u32 i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_classId == EGG_COCK_CLASS_ID)
            return actors[i];
    return nullptr;
}

// The bound actor and its own active children that the ball touches.
void HitBoundActor(CAttachActor* ball)
{
    CActor* bound = ball->m_boundActor;
    // A level with neither an egg cock nor a fly chicken: nothing to hit.
    if (!bound)
        return;
    const int damage = CLauncherBallState::SingleDamage();
    // Despite its name the test is used here on any actor. Nothing remembers earlier hits, so a
    // hit is added in each update in which the two touch.
    if (ball->IsCollisionWithHero(bound))
        bound->AddAttacker(ball, damage, SINGLE_ATTACK_KIND);
    vuz::core::array<CAttachActor*>& children = CAttachActorManager::GetSingleton()->GetActiveAttachActorList();
    for (vuz::u32 i = 0; i < children.size(); ++i) {
        CAttachActor* child = children[i];
        if (child && child != ball && child->m_owner == bound && ball->IsCollisionWithHero(child))
            child->AddAttacker(ball, damage, SINGLE_ATTACK_KIND);
    }
}

} // namespace

int CLauncherBallState::SingleDamage()
{
    // The cast drops the fraction: a multiple of 1.33 gives 26.6 and so 26.
    return static_cast<int>(ENEMY_MULTIPLE * static_cast<float>(CLauncher::SINGLE_DAMAGE));
}

void CLauncherBallState::Enter(CStateMachine* machine)
{
    CAttachActor* ball = Ball(machine);
    CLauncher* launcher = CLauncher::OwnerOf(ball);
    vuz::core::vector2df toward(0.0f, 0.0f);
    if (launcher)
        toward.set(launcher->m_pos.X - ball->m_pos.X, launcher->m_pos.Y - ball->m_pos.Y);
    toward.normalize();
    // Normalizing first makes the speed independent of the distance. A launcher 300 px right of
    // the ball and 400 px above gives (0.6, -0.8), at 1200 px/s (720, -960).
    ball->SetV(toward * CLauncher::BALL_SPEED);
    ball->SetAnimation(CLauncher::ANIM_BALL, -1, true);
    if (!IsSingle(ball)) {
        ball->m_time = 0;
        return;
    }
    ball->SetA(0.0f, static_cast<float>(WORM_G));
    // With no egg cock in the level the ball keeps the actor it was already bound to.
    if (CActor* cock = FirstEggCock())
        ball->m_boundActor = cock;
}

void CLauncherBallState::Update(CStateMachine* machine)
{
    CAttachActor* ball = Ball(machine);
    const bool single = IsSingle(ball);
    if (!single) {
        ball->TryToAttack();
        // The clock stops once it reaches the delay, so gravity is set only once. At 16 ms a frame
        // that is the 32nd update, at 512 ms.
        if (ball->m_time < CLauncher::FALL_DELAY) {
            ball->m_time += FrameIntervalTime();
            if (ball->m_time >= CLauncher::FALL_DELAY)
                ball->SetA(0.0f, static_cast<float>(WORM_G));
        }
    } else {
        HitBoundActor(ball);
    }
    // Negative damage is raised to 0 so that a hit cannot heal the ball.
    if (ball->HasAttacker())
        ball->DecreaseHP(std::max(0, ball->GetAttackerInfo(0).damage));
    // Touching the ground ends only a single ball; a rain ball needs to lose its hit points here.
    if (ball->GetHP() <= 0 || (single && ball->m_bOnGround)) {
        ball->InActivate();
        CSoundManager::GetSingleton()->PlaySound("SFX/SPLOCH", 0, true);
    }
    CActorState::Update(machine);
}

/*
 * Runs a piece of junk through a repeating cycle of drop, bounce or knock-away, and fall out of
 * view. DropAbove arms the junk and starts each fall; CheckCollision turns the first ground
 * contact into a bounce and switches collision off, so the junk then passes through the ground.
 * Update starts the next fall in step with the owning truck's animation and reacts to hits. The
 * junk's collision flag and aim mask carry the phase between these methods.
 */
#include "ai/junkyard/truck/CGarbageTrumpState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/DrawFlags.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "common/draw2d/ASprite.h"
#include "common/sound/CSoundManager.h"

namespace {

// After its bounce the junk falls at this rate, px/s^2.
const float JUNK_BOUNCE_GRAVITY = 2000.0f;

// Still at the top of the view above the hero, falling, armed and the right
// way up.
void DropAbove(CAttachActor* junk, const CActor* hero)
{
    // Y grows downwards, so the upper left corner is the top of the view. Without a level the junk
    // keeps its height, and without a hero its column.
    const IActorLevel* level = IActorLevel::Current();
    const float top = level ? level->GetCameraRect().UpperLeftCorner.Y : junk->m_pos.Y;
    junk->SetPosition(hero ? hero->m_pos.X : junk->m_pos.X, top, 0.0f);
    junk->SetV(0.0f, 0.0f);
    junk->SetA(0.0f, CGarbageTruckBoss::G_ACCELERATE);
    junk->m_bCollide = true;
    junk->m_autoAimMask = -1;
    junk->m_bOnGround = false;
    junk->m_drawFlags &= ~FLIP_VERTICAL;
}

// An animation of 12 steps gives 12 - 4 = 8, so only step 8 matches. Without a sprite or animation
// the count is 0 and the comparison is with -4, which no step index from 0 up equals.
bool IsRedropStep(CGarbageTruckBoss* truck)
{
    const int steps = truck->m_pSprite && truck->m_curAnim >= 0
                          ? truck->m_pSprite->GetNumberOfAFrames(truck->m_curAnim)
                          : 0;
    return steps - CGarbageTrumpState::REDROP_STEPS_FROM_END == truck->m_curAFrame;
}

} // namespace

void CGarbageTrumpState::Enter(CStateMachine* machine)
{
    CAttachActor* junk = dynamic_cast<CAttachActor*>(machine);
    if (!junk)
        return;
    junk->SetAnimation(CGarbageTruckBoss::ANIM_DROPPED, -1, true);
    DropAbove(junk, CAttachActor::GetHero());
}

void CGarbageTrumpState::Update(CStateMachine* machine)
{
    CAttachActor* junk = dynamic_cast<CAttachActor*>(machine);
    CGarbageTruckBoss* truck = junk ? dynamic_cast<CGarbageTruckBoss*>(junk->m_owner) : nullptr;
    if (!truck) {
        CActorState::Update(machine);
        return;
    }
    const IActorLevel* level = IActorLevel::Current();
    // Both tests must hold in the same frame: junk still in view at the redrop step waits for that
    // step to come round again.
    if (IsRedropStep(truck) && level && junk->m_pos.Y > level->GetCameraRect().LowerRightCorner.Y)
        DropAbove(junk, truck->GetNearestHero());
    // The aim mask doubles as the mark of unhit junk. Clearing it below makes a hit count once per
    // drop, until DropAbove sets it again.
    if (junk->HasAttacker() && junk->m_autoAimMask != 0) {
        // Knocked the way main player 0 looks, whoever hit it.
        const CActor* hero = CAttachActor::GetHero();
        const float speed = CGarbageTruckBoss::TRUMP_BROKEN_SPEED_X;
        junk->SetV(hero && hero->IsFace2Right() ? speed : -speed, -CGarbageTruckBoss::TRUMP_BROKEN_SPEED_Y);
        junk->m_drawFlags |= FLIP_VERTICAL;
        junk->m_bCollide = false;
        junk->m_autoAimMask = 0;
        junk->playSound("SFX/PYOONG", false, false, false, 0);
    }
    junk->TryToAttack();
    CActorState::Update(machine);
}

bool CGarbageTrumpState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CAttachActor* junk = dynamic_cast<CAttachActor*>(machine);
    // Contacts without overlap, with anything but ground, or after the bounce are accepted without
    // effect.
    if (!junk || !other || !point || point->separation == 0.0f || !junk->m_bCollide ||
        (other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND) == 0)
        return true;
    const b2Vec2 n = point->normal;
    const float s = point->separation;
    junk->m_bOnGround = n.y < 0.0f;
    const float dx = n.y >= FLOOR_NORMAL_Y ? s * n.x : 0.0f;
    // The bounce factor scales the reversed fall speed: with 0.25, falling at 400 becomes rising
    // at 100.
    junk->SetV(0.0f, -junk->GetV().Y * junk->m_bounce);
    junk->SetA(0.0f, JUNK_BOUNCE_GRAVITY);
    junk->m_bCollide = false;
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/HONKHIT", 0, true);
    // Moves the junk out of the overlap: separation -2 with normal (0, -1) lifts it by 2 px.
    junk->SetPosition(junk->m_pos.X - dx, junk->m_pos.Y - s * n.y, 0.0f);
    return true;
}

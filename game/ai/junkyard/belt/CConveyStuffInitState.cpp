#include "ai/junkyard/belt/CConveyStuffInitState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/DrawFlags.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/belt/CConveyBelt.h"
#include "common/draw2d/ASprite.h"
#include "utility/Math.h"

namespace {

CConveyBelt* BeltOf(CAttachActor* piece)
{
    return piece ? dynamic_cast<CConveyBelt*>(piece->m_owner) : nullptr;
}

int DamageTo(CActor* hero, int kind)
{
    IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    return player ? player->GetDamageFrom(kind) : CWeaponInfo::GetDamage(kind, hero);
}

// Every main player touching the piece on the belt is hurt by it.
void HurtTouchedHeroes(CAttachActor* piece)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (piece->IsCollisionWithHero(hero))
            hero->AddAttacker(piece, DamageTo(hero, ACTOR_ATTACK_CONVEY_BELT_STUFF), ACTOR_ATTACK_CONVEY_BELT_STUFF);
    }
}

} // namespace

void CConveyStuffInitState::Enter(CStateMachine* machine)
{
    CAttachActor* piece = dynamic_cast<CAttachActor*>(machine);
    if (!piece)
        return;
    // The sprite's last frame is never shown; a sprite of fewer than two
    // frames has no choice (such a belt throws nothing).
    const int frames = piece->m_pSprite ? piece->m_pSprite->GetNumberOfFrames() : 0;
    piece->SetCurrentFrameID(frames > 1 ? Math::Rand() % (frames - 1) : 0);
    ResetAttachState(piece);
}

void CConveyStuffInitState::ResetAttachState(CAttachActor* piece)
{
    CConveyBelt* belt = BeltOf(piece);
    if (!belt)
        return;
    float left = 0.0f;
    float right = 0.0f;
    belt->GetRange(left, right);
    const int span = static_cast<int>(right - left + 1.0f);
    const float x = span > 0 ? left + static_cast<float>(Math::Rand() % span) : left;
    const float y = belt->GetAABBBox().UpperLeftCorner.Y - belt->GetBeltCylinderRadio();
    piece->SetPosition(x, y, 0.0f);
    piece->SetV(0.0f, CConveyBelt::STUFF_INIT_VELOCITY_Y);
    piece->SetA(0.0f, CConveyBelt::G_ACCELERATE);
    piece->m_bCollide = true;
    piece->m_bOnGround = false;
    piece->m_autoAimMask = -1;
    // A piece knocked away before is thrown again as new junk.
    piece->m_drawFlags &= ~FLIP_VERTICAL;
}

void CConveyStuffInitState::Update(CStateMachine* machine)
{
    CAttachActor* piece = dynamic_cast<CAttachActor*>(machine);
    CConveyBelt* belt = BeltOf(piece);
    if (!belt) {
        CActorState::Update(machine);
        return;
    }
    const float y = piece->m_pos.Y;
    const IActorLevel* level = IActorLevel::Current();
    if (level && y > level->GetCameraRect().LowerRightCorner.Y && y > CConveyBelt::STUFF_INACTIVE_POS_Y) {
        ResetAttachState(piece);
        belt->PutAttachActorToPool(piece);
        return;
    }

    // Strictly between the edges: a piece exactly on one is neither carried
    // nor falling this frame.
    const vuz::core::rectf& box = belt->GetAABBBox();
    if (y > box.UpperLeftCorner.Y && y < box.LowerRightCorner.Y) {
        piece->SetA(0.0f, 0.0f);
        piece->SetV(0.0f, belt->m_rollSpeed);
        HurtTouchedHeroes(piece);
    }
    if (y > box.LowerRightCorner.Y) {
        piece->SetA(0.0f, CConveyBelt::G_ACCELERATE);
        if (piece->HasAttacker()) {
            // Knocked the way main player 0 faces, whoever hit it.
            CActor* hero = CAttachActor::GetHero();
            const bool right = !hero || hero->IsFace2Right();
            const float vx = right ? CConveyBelt::STUFF_BROKEN_VELOCITY_X : -CConveyBelt::STUFF_BROKEN_VELOCITY_X;
            piece->SetV(vx, -CConveyBelt::STUFF_BROKEN_VELOCITY_Y);
            piece->m_drawFlags |= FLIP_VERTICAL;
        }
        piece->TryToAttack();
    }
    CActorState::Update(machine);
}

/*
 * Drives the hero along the ground from the direction keys. After a common ground step Update
 * follows one of three paths: a fast slide only refreshes the run animation, sliding ground leaves
 * the speed to UpdateOnSlideGround, and plain ground has RunOnGround set it outright. A fan
 * reaches the hero as a message, and WindFan serves both RunOnGround, which can stop him, and
 * IsBlown, which can send him to the blown state.
 */
#include "ai/hero/states/CWormStateRun.h"

#include "ai/framework/CEffectManager.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IWindFan.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

const int ANIM_BARE_RUN = 80;
// The steps of the run on which a foot touches the ground.
const int DUST_STEP_1 = 3;
const int DUST_STEP_2 = 10;
// A fan counts as blowing one way beyond this share of its stream.
const float WIND_SHARE = 0.1f;

int RunAnimation(const CWorm* hero)
{
    return hero->m_bBare ? ANIM_BARE_RUN : ANIM_RUN;
}

// The fan whose stream the hero is in, or null.
const IWindFan* WindFan(CWorm* hero)
{
    TQ_MESSAGE_PACK* pack = hero->GetFirstMsg(TQ_MESSAGE_TAG_ELECT_FAN, -1);
    // Without a message there is no fan, and a sender that is not an IWindFan gives null as well,
    // so callers need only one test.
    return pack ? dynamic_cast<const IWindFan*>(static_cast<CActor*>(pack->sender)) : nullptr;
}

} // namespace

bool CWormStateRun::Init()
{
    m_stateId = 3;
    m_checkFuncs = {CWormStaticFunc::IsDead,      CWormStaticFunc::IsTransfer,  CWormStaticFunc::IsBindHurt,
                    CWormStaticFunc::IsHurt,      CWormStaticFunc::IsCanSlide,  CWormStaticFunc::IsShoot,
                    CWormStaticFunc::IsWhip,      CWormStaticFunc::IsJump,      CWormStaticFunc::IsClimbUp,
                    CWormStateRun::IsWait,        CWormStaticFunc::IsFall,      CWormStateRun::IsBlown,
                    CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsCanStandOnVehicle,
                    CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsWormSpin};
    return true;
}

bool CWormStateRun::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateRun::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->SetAnimation(RunAnimation(hero), -1, false);
}

void CWormStateRun::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const float ms = static_cast<float>(FrameIntervalTime());
    UpdateGroundPrelude(hero, CWormBase::IsKeyHeld(GAME_KEY_LEFT), CWormBase::IsKeyHeld(GAME_KEY_RIGHT));
    if (hero->m_bFastSlide) {
        hero->SetAnimation(RunAnimation(hero), -1, false);
    } else if (hero->m_bOnSlideGround) {
        if (CWormBase::WasKeyReleased(GAME_KEY_LEFT | GAME_KEY_RIGHT))
            hero->ResetVX();
        // The frame time is in ms and is passed on in seconds: 33 ms becomes 0.033.
        hero->UpdateOnSlideGround(CWormBase::IsKeyHeld(GAME_KEY_LEFT), CWormBase::IsKeyHeld(GAME_KEY_RIGHT), ms / 1000.0f, true);
    } else {
        RunOnGround(hero, ms);
    }
    RaiseDust(hero);
    CActorState::Update(machine);
}

// With both keys held the hero runs right; the vertical speed is left alone.
void CWormStateRun::RunOnGround(CWorm* hero, float ms)
{
    hero->AddSlideTime(-ms);
    const float speed = static_cast<float>(hero->m_bBare ? WORM_BARE_MOVE_SPEED : WORM_RUN_SPEED);
    // Chosen again on each frame, so a change of m_bBare during the run shows at once.
    hero->SetAnimation(RunAnimation(hero), -1, false);
    // The reset on a release comes before the held keys are read: with right still down, letting
    // go of left resets the speed and the test for right sets it again in the same frame.
    if (CWormBase::WasKeyReleased(GAME_KEY_LEFT | GAME_KEY_RIGHT))
        hero->ResetVX();
    if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero->SetFace2(false);
        hero->GetV().X = -speed;
    }
    if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero->SetFace2(true);
        hero->GetV().X = speed;
    }
    // A fan blowing against the hero holds it where it is.
    if (const IWindFan* fan = WindFan(hero)) {
        // Coming after the keys, this undoes the speed they set. A sine from -0.1 to 0.1 holds the
        // hero neither way; at -0.5 a hero facing right is stopped, while one facing left runs on.
        const float s = std::sin(fan->GetWindAngle());
        if ((hero->IsFace2Right() && s < -WIND_SHARE) || (!hero->IsFace2Right() && s > WIND_SHARE))
            hero->ResetVX();
    }
}

void CWormStateRun::RaiseDust(CWorm* hero)
{
    if (!(hero->m_groundFlags & PHY_BOX_TYPE_GROUND)
        || (hero->m_curAFrame != DUST_STEP_1 && hero->m_curAFrame != DUST_STEP_2))
        return;
    // Without a level, an effect manager or the dust effect, the step raises nothing.
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    CEffect* dust = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DUST) : nullptr;
    if (dust)
        dust->Play(hero->m_pos.X, hero->m_pos.Y, hero->m_pos.Z, hero->IsFace2Right() ? 1 : 0);
}

void CWormStateRun::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // A fast slide carries over from one ground state to the next and is ended when another kind
    // of state follows.
    if (!CWormStaticFunc::IsNormalStateOnGround(machine->m_nextState, hero))
        hero->EndFastSlide(false);
}

CState* CWormStateRun::IsWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Either key held keeps the run going, even with both down, and a hero without footing is left
    // to the other checks.
    if (!hero->IsCanStand() || CWormBase::IsKeyHeld(GAME_KEY_LEFT) || CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
        return nullptr;
    return CWormStateWait::GetSingletonPtr();
}

CState* CWormStateRun::IsBlown(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const IWindFan* fan = WindFan(hero);
    if (!fan)
        return nullptr;
    const float c = std::cos(fan->GetWindAngle());
    if ((hero->IsFace2Right() && c > WIND_SHARE) || (!hero->IsFace2Right() && c < -WIND_SHARE))
        return CWormStateBlown::GetSingletonPtr();
    return nullptr;
}

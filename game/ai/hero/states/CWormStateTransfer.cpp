/*
 * Moves the hero to a transfer trigger's destination between two clips, beam-out and beam-in.
 * Within one level Update moves him and starts the beam-in directly. For another level it ends the
 * current one and may store a start position, and the beam-in then comes from a fresh Enter that
 * finds HERO_FLAG_START_POSITION set. ChangeToWait accepts only the finished beam-in.
 */
#include "ai/hero/states/CWormStateTransfer.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateWait.h"

namespace {

const int ANIM_BEAM_OUT = 8;
const int ANIM_BEAM_IN = 9;

} // namespace

bool CWormStateTransfer::Init()
{
    m_stateId = 7;
    // The sole transition, so no death, hurt or capture check can break off a transfer.
    m_checkFuncs = {CWormStateTransfer::ChangeToWait};
    return true;
}

bool CWormStateTransfer::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateTransfer::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    hero->m_bHurtable = false;
    hero->m_bCollide = false;
    if (hero->IsFlagSet(HERO_FLAG_START_POSITION)) {
        // Arriving at the start position a transfer from another level stored.
        BeamIn(hero);
        hero->playSound("SFX/TELEPORT2", true, false, false, 0);
        return;
    }
    hero->SetAnimation(ANIM_BEAM_OUT, 1, true);
    // Looked up only for the beam-out; an arrival has no use for a trigger.
    hero->m_activeTrigger = hero->GetTrigger(0, TQ_MESSAGE_TAG_TRANSFER);
    hero->playSound("SFX/TELEPORT1", true, false, false, 0);
}

// The hero does not move: the beam-out ends in the destination.
void CWormStateTransfer::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (!hero->HasEnded())
        return;
    const CTriggerTransfer* transfer = dynamic_cast<const CTriggerTransfer*>(hero->m_activeTrigger);
    IActorLevel* level = IActorLevel::Current();
    // Without a destination the hero beams back in where he is, never stuck.
    if (!transfer || !level) {
        BeamIn(hero);
        return;
    }
    const int x = transfer->m_destX;
    const int y = transfer->m_destY;
    // Same level: the camera is placed together with the hero, so the beam-in is in view from its
    // start.
    if (transfer->m_levelIdx == level->GetCurLevelId()) {
        hero->SetPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
        level->PlaceCameraAt(static_cast<float>(x), static_cast<float>(y));
        BeamIn(hero);
        return;
    }
    level->EndLevel(transfer->m_levelIdx, -1, true);
    // A destination below 1 on either axis stores no start position: (0, 300) is ignored, (1, 1)
    // is used.
    if (x >= 1 && y >= 1)
        level->SetStartPosition(static_cast<float>(x), static_cast<float>(y));
}

void CWormStateTransfer::BeamIn(CWorm* hero)
{
    hero->SetAnimation(ANIM_BEAM_IN, 1, true);
}

void CWormStateTransfer::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Left set, this flag would make the next transfer start with a beam-in and never leave.
    hero->CleanFlag(HERO_FLAG_START_POSITION);
    hero->m_bHurtable = true;
    hero->m_bCollide = true;
}

CState* CWormStateTransfer::ChangeToWait(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // The clip number matters as much as the end: a finished beam-out must not release the hero,
    // as Update has yet to move him. Without a level the plain wait state is used.
    if (hero->m_curAnim != ANIM_BEAM_IN || !hero->HasEnded())
        return nullptr;
    IActorLevel* level = IActorLevel::Current();
    if (level && level->GetLevelType() == LEVEL_TYPE_FALLING)
        return CQelFallStateFly::GetSingletonPtr();
    return CWormStateWait::GetSingletonPtr();
}

/*
 * Plays the office worker's reaction to a hit and decides when he may act again. Enter picks an
 * animation from the first attacker entry, Update lets later hits restart it, swap it or kill him,
 * and ChangeState2Init chooses where he goes next. No per-worker data is kept in the state: the
 * worker's current animation is the record of which reaction is running, so the later steps depend
 * on what Enter set.
 */
#include "ai/fire/office/COfficeWorkStateHurt.h"

#include "ai/fire/office/COfficeWork.h"
#include "ai/fire/office/COfficeWorkStateInit.h"
#include "ai/fire/office/COfficeWorkStateShoot.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/sound/CSoundManager.h"

#include <cstdlib>

namespace {

const char* const HOP_SOUND = "SFX/WORMHOP";

void Face(COfficeWork* worker, const CActor* attacker)
{
    // He turns towards the attacker; without one he keeps the way he was facing.
    if (attacker)
        worker->SetFace2(worker->m_pos.X < attacker->m_pos.X);
}

} // namespace

bool COfficeWorkStateHurt::Init()
{
    m_checkFuncs.push_back(ChangeState2Init);
    return true;
}

void COfficeWorkStateHurt::Enter(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    const AttackerInfo hit = worker->GetAttackerInfo(0);
    Face(worker, hit.attacker);
    switch (hit.kind) {
    case WORM_ATTACK_WHIP:
        worker->SetAnimation(COfficeWork::ANIM_REEL, 1, true);
        worker->playSound(HOP_SOUND, true, false, false, 0);
        break;
    case WORM_ATTACK_SHOOT:
        // The state he was struck in picks the animation: from the walk he goes straight into
        // ANIM_SHOT, from a throw he passes through ANIM_SHOT_THROWING first.
        if (machine->GetPreviousState() == COfficeWorkStateInit::GetSingletonPtr())
            worker->SetAnimation(COfficeWork::ANIM_SHOT, 1, true);
        else if (machine->GetPreviousState() == COfficeWorkStateShoot::GetSingletonPtr())
            worker->SetAnimation(COfficeWork::ANIM_SHOT_THROWING, 1, true);
        break;
    case WORM_ATTACK_PLASMA:
        worker->Die(false);
        break;
    default:
        break;
    }
    // Ends the speed left from walking, which would otherwise slide him along during the reaction.
    worker->SetV(0.0f, 0.0f);
    // The throw state clears this flag on entry. Setting it again lets him throw as soon as he is
    // back to walking.
    worker->SetIfCanShoot(true);
}

void COfficeWorkStateHurt::Update(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    if (worker->IsOnAFrame(COfficeWork::ANIM_REEL, COfficeWork::REEL_HOP_AFRAME))
        CSoundManager::GetSingleton()->PlaySound(HOP_SOUND, 0, true);
    // ChangeState2Init never leaves from ANIM_SHOT_THROWING, so without this hand-over he would
    // stay in the state for good.
    if (worker->m_curAnim == COfficeWork::ANIM_SHOT_THROWING && worker->HasEnded())
        worker->SetAnimation(COfficeWork::ANIM_SHOT, 1, true);
    // Hits count only while an animation is still running. During ANIM_SHOT_THROWING neither
    // branch below matches, so a hit then changes nothing.
    if (worker->HasAttacker() && !worker->HasEnded()) {
        const AttackerInfo hit = worker->GetAttackerInfo(0);
        if (worker->m_curAnim == COfficeWork::ANIM_SHOT) {
            if (hit.kind == WORM_ATTACK_WHIP) {
                Face(worker, hit.attacker);
                // The swap matters for the next hit: shot, whip, shot kills him, while shot after
                // shot only restarts ANIM_SHOT.
                worker->SetAnimation(COfficeWork::ANIM_REEL, 1, true);
            } else if (hit.kind == WORM_ATTACK_SHOOT || hit.kind == WORM_ATTACK_PLASMA) {
                Face(worker, hit.attacker);
                worker->SetAnimation(COfficeWork::ANIM_SHOT, 1, true);
            }
        } else if (worker->m_curAnim == COfficeWork::ANIM_REEL &&
                   (hit.kind == WORM_ATTACK_SHOOT || hit.kind == WORM_ATTACK_PLASMA)) {
            worker->Die(true);
        }
    }
    CActorState::Update(machine);
}

CState* COfficeWorkStateHurt::ChangeState2Init(CStateMachine* machine)
{
    COfficeWork* worker = COfficeWork::CastPointer(machine);
    // The dead wait here for the level to take them out of play.
    if (worker->IsDead())
        return nullptr;
    const int anim = worker->m_curAnim;
    // The jolt of a shot in mid-throw goes on into the shot's animation.
    if (anim == COfficeWork::ANIM_SHOT_THROWING)
        return nullptr;
    // A hit of another kind plays nothing: he walks on rather than stand for ever.
    if (anim != COfficeWork::ANIM_SHOT && anim != COfficeWork::ANIM_REEL)
        return COfficeWorkStateInit::GetSingletonPtr();
    if (!worker->HasEnded())
        return nullptr;
    const CActor* hero = worker->GetTargetHero();
    // Looser than the walking state's own check: it asks for no facing, no minimum distance and no
    // throw flag, so a hero behind him or right beside him also draws a throw.
    if (hero && std::abs(static_cast<int>(worker->m_pos.X - hero->m_pos.X)) < COfficeWork::OFFICEWORK_SHOOT_X)
        return COfficeWorkStateShoot::GetSingletonPtr();
    return COfficeWorkStateInit::GetSingletonPtr();
}

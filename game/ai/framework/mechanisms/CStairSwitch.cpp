#include "ai/framework/mechanisms/CStairSwitch.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/ILauncher.h"
#include "ai/framework/mechanisms/CTransferBelt.h"
#include "common/draw2d/ASprite.h"
#include "common/sound/CSoundManager.h"

namespace {
const int STAIR_SWITCH_CLASS_ID = 82;
// Main player 0 only.
const int LAUNCHER_SWITCH_AUTO_AIM_MASK = 1;
// The hero's whip among the attack kinds (the heroes lie above this layer).
const int WHIP_ATTACK_KIND = 0;
} // namespace

CStairSwitch::CStairSwitch() : m_attachId(-1), m_attached(nullptr), m_mode(MODE_NONE)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = STAIR_SWITCH_CLASS_ID;
    CStairSwitch::Init();
}

bool CStairSwitch::Init()
{
    CActor::Init();
    m_visible = true;
    return true;
}

bool CStairSwitch::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_attachId = m_params[RECORD_ATTACH_ACTOR_ID];
    return true;
}

void CStairSwitch::Activate()
{
    CActor::Activate();
    m_attached = nullptr;
    m_mode = MODE_NONE;
    if (IActorLevel* level = IActorLevel::Current()) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size(); ++i) {
            if (actors[i] && actors[i]->m_id == m_attachId) {
                m_attached = actors[i];
                break;
            }
        }
    }
    // Only the first actor of the id counts, and only when it is of a kind
    // the switch can drive.
    if (m_attached && m_attached->m_classId == STAIR_CLASS_ID && dynamic_cast<CTransferBelt*>(m_attached)) {
        m_mode = MODE_STAIR;
        PlayOnce(ANIM_READY);
    } else if (m_attached && m_attached->m_classId == LAUNCHER_CLASS_ID && dynamic_cast<ILauncher*>(m_attached)) {
        m_mode = MODE_LAUNCHER;
        m_drawFlags |= ASprite::FLAG_MIRROR_X | ASprite::FLAG_MIRROR_Y;
        PlayOnce(ANIM_HIT);
        m_autoAimMask = LAUNCHER_SWITCH_AUTO_AIM_MASK;
    } else {
        m_attached = nullptr;
    }
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CStairSwitch::Update()
{
    if (m_bActive) {
        if (m_mode == MODE_STAIR)
            UpdateStair();
        else if (m_mode == MODE_LAUNCHER)
            UpdateLauncher();
    }
    CActor::Update();
}

// Any weapon starts the stair, again at every hit once the switch's
// animation is over.
void CStairSwitch::UpdateStair()
{
    CTransferBelt* stair = dynamic_cast<CTransferBelt*>(m_attached);
    if (!stair || !HasAttacker() || !HasEnded())
        return;
    PlayOnce(ANIM_HIT);
    stair->SetStairState(STAIR_STATE_RUNNING);
    CSoundManager::GetSingleton()->PlaySound("SFX/PYOONG", 0, true);
}

// Only the whip re-arms the launcher, and only once the switch shows it is
// ready again.
void CStairSwitch::UpdateLauncher()
{
    ILauncher* launcher = dynamic_cast<ILauncher*>(m_attached);
    if (!launcher)
        return;
    if (HasEnded() && m_curAnim == ANIM_HIT)
        PlayOnce(ANIM_READY);
    if (!HasAttacker() || !HasEnded() || m_curAnim != ANIM_READY || GetAttackerInfo(0).kind != WHIP_ATTACK_KIND)
        return;
    PlayOnce(ANIM_HIT);
    launcher->ResetSingleLauncher();
    playSound("SFX/METALHIT", true, false, false, 0);
}

bool CStairSwitch::IsAutoAimingTarget(int player)
{
    return m_curAnim == ANIM_READY && CActor::IsAutoAimingTarget(player);
}

/*
 * Takes a monkey through work, hit and flight, with the current animation serving as its state.
 * Init reads the partner's id from the record, Activate looks that actor up, and Update freezes it
 * when a hit arrives.
 */
#include "ai/lab/pumpmonkey/CPumpMonkey.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"

CPumpMonkey::CPumpMonkey() : m_attachId(-1), m_pAttachActor(nullptr)
{
    m_classId = CLASS_ID;
    CPumpMonkey::Init();
}

bool CPumpMonkey::Init()
{
    m_playing = true;
    return true;
}

bool CPumpMonkey::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // Read only after the base has accepted the record; a refused one leaves the id as it was.
    m_attachId = m_params[RECORD_ATTACH_ACTOR_ID];
    return true;
}

void CPumpMonkey::Activate()
{
    CActor::Activate();
    // The first actor of the id; one found before stays when none is.
    if (IActorLevel* level = IActorLevel::Current()) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size(); ++i) {
            if (actors[i] && actors[i]->m_id == m_attachId) {
                m_pAttachActor = actors[i];
                break;
            }
        }
    }
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CPumpMonkey::InActivate()
{
    // Working or laughing, it is not marked here and may be activated again.
    if (m_curAnim == ANIM_FLY)
        m_bRemoved = true;
    CActor::InActivate();
}

void CPumpMonkey::Update()
{
    // The animation test makes this happen once: when ANIM_HIT plays, further hits do not restart
    // the laugh.
    if (HasAttacker() && m_curAnim == ANIM_WORK) {
        SetAnimation(ANIM_HIT, ONCE, true);
        playSound("SFX/LAUGH3", false, false, false, 0);
        // A record naming no actor freezes nothing.
        if (m_pAttachActor)
            m_pAttachActor->m_playing = false;
    } else if (m_curAnim == ANIM_HIT && HasEnded()) {
        SetAnimation(ANIM_FLY, LOOP_FOREVER, true);
        SetV(0.0f, -FLY_SPEED);
    }
    CActor::Update();
}

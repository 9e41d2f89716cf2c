/*
 * Turns a wheel once and tells the gates that are in play at that moment to open. The sender
 * pointer in the message is the link that lasts: each gate goes on watching this control's
 * animation and active flag to decide when to fall. For that reason the control refuses to leave
 * play while turning.
 */
#include "ai/fire/gate/CGateControl.h"

#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControlStateInit.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"

CGateControl::CGateControl()
{
    m_classId = CLASS_ID;
    CGateControl::Init();
}

CGateControl::~CGateControl()
{
    CGateControl::Release();
}

CGateControl* CGateControl::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGateControl>(machine, TQ_MESSAGE_TAG_NONE, __FILE__, __LINE__,
                                             __PRETTY_FUNCTION__);
}

bool CGateControl::Init()
{
    m_playing = true;
    return true;
}

void CGateControl::Activate()
{
    CActor::Activate();
    ChangeState(CGateControlStateInit::GetSingletonPtr());
}

bool CGateControl::IsTurning() const
{
    return m_curAnim == ANIM_TURN && !HasEnded();
}

bool CGateControl::CheckInActivate(float cx, float cy)
{
    // A turning wheel stays in play, so that its gates stay open until it stops.
    if (IsTurning())
        return false;
    return CActor::CheckInActivate(cx, cy);
}

void CGateControl::OpenGates()
{
    // Started before the message goes out, since a gate drops as soon as its sender's animation
    // has ended, and the idle animation also plays only once.
    SetAnimation(ANIM_TURN, 1, true);
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_GATE;
    pack.sub = CGate::SUB_OPEN;
    pack.param1 = 0;
    pack.param2 = 0;
    pack.sender = this;
    vuz::core::array<CActor*>& actors = level->GetActiveActorList();
    for (unsigned i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_classId == CGate::CLASS_ID)
            actors[i]->ReceiveMsg(pack);
}

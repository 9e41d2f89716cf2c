/*
 * Runs the valve's side of docking. UpdateWait sends an offer to each submarine in touch, the
 * submarine answers with SUB_DOCK, and ReceiveMsg binds it until it reports SUB_CHARGED.
 * m_boundActor and m_bUsedUp together hold that progress, and IsAvaliable reads both, so a valve
 * once used stays closed until Reset.
 */
#include "ai/underwater/valve/CValve.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CBubblesEffect.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/underwater/valve/CValveStateInit.h"
#include "ai/underwater/valve/CValveStateWait.h"
#include "common/runtime/Root.h"

CValve::CValve() : m_bubbleTime(0.0f), m_bUsedUp(false)
{
    m_type = TQ_MESSAGE_TAG_VALVE;
    m_classId = CLASS_ID;
    CValve::Init();
}

CValve::~CValve()
{
    CValve::Release();
}

CValve* CValve::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CValve>(machine, TQ_MESSAGE_TAG_VALVE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CValve::Init()
{
    m_autoAimMask = 0;
    return true;
}

// A missing or broken sprite fails the load, and the level goes on without it.
bool CValve::LoadRes()
{
    // ANIM_VALVE is an index, so the sprite needs more animations than its value: at least one.
    return TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true) && GetNumAnimations() > ANIM_VALVE;
}

void CValve::Reset()
{
    CActor::Reset();
    m_bUsedUp = false;
}

void CValve::Activate()
{
    CActor::Activate();
    m_playing = true;
    m_visible = true;
    ChangeState(CValveStateInit::GetSingletonPtr());
}

void CValve::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (!m_bActive || m_bRemoved)
        return;
    CActor* sender = static_cast<CActor*>(pack.sender);
    // While bound, the valve listens to its own submarine alone, and a second SUB_DOCK changes
    // nothing. Letting go sets m_bUsedUp in the same step, so there is no moment at which it could
    // be docked at again.
    if (m_boundActor) {
        if (sender == m_boundActor && pack.sub == SUB_CHARGED) {
            m_boundActor = nullptr;
            m_bUsedUp = true;
        }
        return;
    }
    if (sender && !m_bUsedUp && pack.tag == TQ_MESSAGE_TAG_SUBMARINE && pack.sub == SUB_DOCK)
        m_boundActor = sender;
}

bool CValve::IsAvaliable()
{
    return GetCurrentState() == CValveStateWait::GetSingletonPtr() && !m_boundActor && !m_bUsedUp;
}

vuz::core::vector2df CValve::GetChargePoint()
{
    const vuz::core::position2d<int> centre = GetActorColBoxInWorld().getCenter();
    return vuz::core::vector2df(static_cast<float>(centre.X), static_cast<float>(centre.Y));
}

void CValve::UpdateWait()
{
    const vuz::core::rect<int> box = GetActorColBoxInWorld();
    m_bubbleTime -= static_cast<float>(FrameIntervalTime());
    if (m_bubbleTime <= 0.0f) {
        const vuz::core::position2d<int> centre = box.getCenter();
        CBubblesEffect::PlayInLevel(static_cast<float>(centre.X), static_cast<float>(centre.Y));
        // Adding the interval instead of assigning it carries the overshoot on: with an interval
        // of 500, a timer at -6 becomes 494, which keeps the average rate.
        m_bubbleTime += CBubblesEffect::GetBubbleIntervalTime();
    }

    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    vuz::core::array<CActor*>& active = level->GetActiveActorList();
    for (vuz::u32 i = 0; i < active.size(); ++i) {
        CActor* submarine = active[i];
        if (!submarine || submarine->GetType() != TQ_MESSAGE_TAG_SUBMARINE)
            continue;
        // The offer is repeated in each update while the boxes touch, without asking whether the
        // valve is taken; the submarine checks IsAvaliable before it docks.
        if (!box.isRectCollided(submarine->GetAttackBoxInWorld()))
            continue;
        TQ_MESSAGE_PACK offer;
        offer.tag = TQ_MESSAGE_TAG_VALVE;
        offer.sub = SUB_OFFER;
        offer.param1 = 0;
        offer.param2 = 0;
        offer.sender = static_cast<CActor*>(this);
        submarine->ReceiveMsg(offer);
    }
}

#include "ai/framework/CAttachActor.h"

#include "ai/framework/TQMessageTag.h"

CAttachActor::CAttachActor(CActor* owner, float bounce) : m_owner(owner), m_bounce(bounce)
{
    m_type = TQ_MESSAGE_TAG_ATTACH_ACTOR;
    m_visible = true;
}

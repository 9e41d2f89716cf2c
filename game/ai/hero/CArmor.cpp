#include "ai/hero/CArmor.h"

#include "ai/framework/TQMessageTag.h"

CArmor::CArmor()
{
    m_type = TQ_MESSAGE_TAG_ARMOR;
    CArmor::Init();
}

bool CArmor::Init()
{
    m_autoAimMask = 0;
    return true;
}

bool CArmor::PutOnArmor()
{
    if (m_bRemoved)
        return false;
    m_bRemoved = true;
    m_visible = false;
    return true;
}

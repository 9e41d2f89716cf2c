#include "ai/space/rival/CSpaceMindRook.h"

#include "ai/framework/CMessagePool.h"
#include "common/base/SafeDelete.h"

CSpaceMindRook::CSpaceMindRook()
    : m_acceleration(0.0f), m_speed(0.0f), m_arriveTime(0), m_bAngleDown(true), m_pMsgPool(nullptr)
{
    CSpaceMindRook::Init();
}

CSpaceMindRook::~CSpaceMindRook() { CSpaceMindRook::Release(); }

bool CSpaceMindRook::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_playing = true;
    m_visible = true;
    m_trackDistance = 0.0f;
    m_scale = 1.0f;
    m_bCollided = false;
    m_bAngleDown = true;
    m_acceleration = 0.0f;
    m_speed = 0.0f;
    m_arriveTime = 0;
    m_type = TQ_MESSAGE_TAG_SPACE_MINDROOK;
    m_trackAngle = START_ANGLE;
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    return true;
}

bool CSpaceMindRook::Release()
{
    SAFE_DELETE(m_pMsgPool);
    return CSpaceObject::Release();
}

void CSpaceMindRook::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

/*
 * Shows a fixed sign whose draw flags come from its level record, copied once on loading and again
 * after the base activation, which changes them.
 */
#include "ai/ending/scenery/CArrowRoad.h"

CArrowRoad::CArrowRoad()
{
    m_classId = CLASS_ID;
    CArrowRoad::Init();
}

CArrowRoad::~CArrowRoad()
{
    CArrowRoad::Release();
}

bool CArrowRoad::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_drawFlags = m_params[RECORD_FLAGS];
    return true;
}

void CArrowRoad::Activate()
{
    CActor::Activate();
    m_drawFlags = m_params[RECORD_FLAGS];
}

bool CArrowRoad::Init()
{
    m_autoAimMask = 0;
    return true;
}

bool CArrowRoad::Release()
{
    return true;
}
